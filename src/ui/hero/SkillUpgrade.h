#pragma once
// The skill upgrade popup over the hero details screen: one skill of the hero
// at a time (the four icons switch between them), its text at this level and
// the next, the gold it costs, the player's skill points with the countdown to
// the next one, and the upgrade button that asks the server for one level.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class GeneralsDetails;

class SkillUpgrade : public Popup, public std::enable_shared_from_this<SkillUpgrade> {
public:
    static constexpr const char* kFile = "beibao_skill_up_1.json";
    static constexpr const char* kCapped = "达到等级上限，无法升级。";
    static constexpr const char* kNoPoint = "技能点不足，无法升级。";
    static constexpr const char* kNoGold = "金币不足，无法升级。";
    static constexpr const char* kFailed = "武将技能升级失败。";

    // Why an upgrade may not be asked for, in the order tested.
    enum Code : int { OK = 0, AT_CAP = 1, CLOSED = 2, NO_POINT = 3, NO_GOLD = 4 };
    // The test for the slot of the hero at that gold cost, against the player's points and gold.
    static int isSkillLevelUp(const BaseGenerals& hero, int slot, long long cost);
    // The gold the slot's skill costs at its current level; 0 without a table row.
    static long long costOf(const BaseGenerals& hero, int slot);
    // Minutes ":" two-digit seconds.
    static std::string countdownText(long long seconds);

    static std::shared_ptr<SkillUpgrade> create();
    engine::NodePtr showInfo(const std::shared_ptr<GeneralsDetails>& details, const std::shared_ptr<BaseGenerals>& hero,
                             int slot);
    // Shows the slot; toast: the player chose it (opening, an icon), so a closed slot says why.
    void flushInfo(int slot, bool toast);
    void updateSkillFullText();
    // The per-frame step of the countdown, the points and the button.
    void frame();
    // The upgrade button's release.
    void onUpgrade(engine::ui::Widget* button);

    engine::ui::WidgetPtr getWidget() override { return widget.lock(); }
    std::string getPanelName() override { return "Skill_points_table"; }
    std::string getClosePanelName() override;

    int n_index = 1;
    std::weak_ptr<engine::Node> layer;
    std::weak_ptr<engine::ui::Widget> widget;
    std::weak_ptr<GeneralsDetails> details;
    std::shared_ptr<BaseGenerals> hero;

private:
    engine::ui::WidgetPtr w(const std::string& name) const;
    // The layer from create until showInfo hands it to its opener.
    engine::NodePtr t_made_layer;
    long long n_cost = 0;
    int n_shown_slot = 1;
};
