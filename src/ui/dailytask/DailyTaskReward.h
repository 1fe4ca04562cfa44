#pragma once
// The reward popup of a claimed daily task or achievement: "完成" and the
// record's name, the rewards in slots from 1 upward (stamina, experience,
// premium currency, the goods, gold; an achievement has no stamina), and the
// confirm button. Building it for a record grants that record's reward on the
// client; a level rise shows the level-up popup inside the popup's layer.
#include <memory>
#include <string>

#include "base/BaseAchievement.h"
#include "base/BaseTask.h"
#include "engine/Node.h"
#include "util/Popup.h"

inline constexpr const char* kRewardInfoAchievement = "Achievement";

class DailyTaskReward : public Popup {
public:
    static std::shared_ptr<DailyTaskReward> create();

    // Builds the popup for a finished task, grants its reward and returns the layer (not yet in a scene).
    engine::NodePtr showGoodsInfo(const BaseTaskPtr& task);
    // The same for an achievement (the information "Achievement").
    engine::NodePtr showGoodsInfo(const BaseAchievementPtr& record);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    // Makes the panel take its own touches, so that only the backdrop closes the popup.
    std::string getClosePanelName() override;

    // The grant alone, for a claim whose screen has gone: a level-up popup then opens on the running scene.
    static void receiveAwards(const BaseTaskPtr& task, engine::Node* parent);
    static void receiveAwards(const BaseAchievementPtr& record, engine::Node* parent);

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
    BaseTaskPtr task;
    BaseAchievementPtr achievement;
    std::string s_info;

private:
    void build(const std::string& name, long long stamina, long long exp, long long money,
               const std::vector<std::shared_ptr<BaseGood>>& goods, long long gold);
};
