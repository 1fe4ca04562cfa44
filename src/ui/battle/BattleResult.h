#pragma once
// The result scene of a won battle: the stars, the player's level with the
// experience and gold counted up, one row per hero of the battle with its
// experience bar filling through each level gained, and the drops merged by
// good id. Building it applies the server's hero records to the roster. Next
// leads on to a granted dragon-boss encounter or back to where the battle was
// chosen; details opens the score details.
#include <memory>
#include <optional>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "scene/BattleSettlement.h"
#include "ui/battle/ResultProgress.h"

class BattleResult : public std::enable_shared_from_this<BattleResult> {
public:
    static std::shared_ptr<BattleResult> create(std::shared_ptr<BattleResultData> data);
    // The scene switcher's factory for GAME_BATTLE_RESULT_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr getScene() { return scene; }
    // The encounter the win granted, none without one.
    std::optional<engine::Json> getBaiLongInfo() const;

    // One hero row as it is shown.
    struct Row {
        engine::ui::WidgetPtr widget;
        std::shared_ptr<BaseGenerals> hero; // the roster's hero, the server's record applied
        long long gainedExp = 0;
        ExpBarProgress bar;
        int levelUps = 0; // level-up effects played so far
    };
    const std::vector<Row>& getRows() const { return t_rows; }
    const std::vector<ResultGood>& getMergedGoods() const { return t_goods; }
    // One frame of the hero rows' bars (the scene runs it every frame; nothing while the loading screen pauses).
    void updateBars();

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget;

private:
    void initUI();
    void initButtons();
    void initGoods();
    void initHeroRows();
    void playLevelUp(Row& row);
    void onNext(engine::ui::Widget* button);
    void showDetails();

    std::shared_ptr<BattleResultData> data;
    engine::ui::WidgetPtr rowTemplate;
    std::vector<Row> t_rows;
    std::vector<ResultGood> t_goods;
    bool b_left = false;
};
