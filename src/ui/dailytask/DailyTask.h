#pragma once
// The daily task screen: today's shown tasks, finished ones first, each row
// with its name, description, progress, rewards and either a go-to button, the
// meal's "not yet" label or the finished stamp. A finished row is claimed by a
// tap on it; the server's acceptance grants the reward (whether or not the
// screen still stands), reveals the chain's next link and takes the task out
// of the store; the reward popup and the rebuilt list show only while the
// screen is up.
#include <memory>

#include "SceneSwitcher.h"
#include "base/BaseTask.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class DailyTask : public std::enable_shared_from_this<DailyTask> {
public:
    static std::shared_ptr<DailyTask> create();
    // The scene switcher's factory for DAILYTASK_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr getScene();
    // Rebuilds the rows from the store: finished first, each group by kind.
    void flushListView();
    // Fills one row for the task and wires its claim and go-to.
    void btnHandleItemTouch(const engine::ui::WidgetPtr& row, const BaseTaskPtr& task);
    void onExit();

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget;

private:
    void init();
    void claim(engine::ui::Widget* row, const BaseTaskPtr& task);
};
