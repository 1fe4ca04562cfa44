#pragma once
// The achievement screen: the open achievements, finished ones first, each row
// with its name, description, progress (the player's level for a level goal,
// the owned heroes for a hero-count goal, none for campaign goals), up to two
// rewards and a go-to button. A finished row is claimed by a tap on it; the
// server's acceptance grants the reward (whether or not the screen still
// stands), closes the claimed link and opens the next one it names.
#include <memory>

#include "SceneSwitcher.h"
#include "base/BaseAchievement.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class Achievement : public std::enable_shared_from_this<Achievement> {
public:
    static std::shared_ptr<Achievement> create();
    // The scene switcher's factory for ACHIEVEMENT_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr getScene();
    // Rebuilds the rows from the store's open records: finished first.
    void flushListView();
    // Fills one row for the record and wires its claim and go-to.
    void btnHandleItemTouch(const engine::ui::WidgetPtr& row, const BaseAchievementPtr& record);
    void onExit();

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget;

private:
    void init();
    void claim(engine::ui::Widget* row, const BaseAchievementPtr& record);
};

// What an accepted claim does to the store after the grant, with or without the screen: the next link that
// the reply names (`achievement_id`, 0 or absent for none, at `completeNum`), then the claimed record's removal.
void applyAchievementClaim(const BaseAchievementPtr& record, const engine::Json& reply);
