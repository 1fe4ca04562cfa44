#pragma once
// Where a good is found: the good, and either the text that says how to get it
// or up to three campaign battles whose boss drops it. A tap on an open battle
// goes to that stage's battle list with the battle marked. One popup serves a
// hero's slot (with an equip button), the soul bar, a synthesis material and a
// hero not yet owned (with a summon button).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/hero/GeneralsDetails.h"
#include "util/Popup.h"

class BaseGenerals;

class DropBattle : public Popup, public std::enable_shared_from_this<DropBattle> {
public:
    static constexpr const char* kFile = "beibao_Equipment_up_2.json";
    static constexpr const char* kSummonTitle = "武将召唤";
    static constexpr const char* kTooFewSouls = "将魂不足，无法召唤武将。";
    static constexpr const char* kNotOpen = "该关卡 还未开启。";
    static constexpr int kRows = 3;

    // One battle row: the campaign's records of a drop.
    struct Row {
        engine::Json battle, stage, chapter;
        long long battleId = 0;
        int isExtra = 0;
    };
    // The rows for the good: its boss drops by ascending battle id, a drop whose battle, stage or chapter the
    // campaign lacks left out, at most three.
    static std::vector<Row> dropRows(long long goodId);

    static std::shared_ptr<DropBattle> create();
    engine::NodePtr showDropBattleInfo(engine::Scene* scene, const std::shared_ptr<GeneralsDetails>& details, int slot,
                                       int mode);
    engine::NodePtr showDropBattleInfoBySoulId(engine::Scene* scene, const std::shared_ptr<GeneralsDetails>& details,
                                               int soulId, int mode);
    engine::NodePtr showDropBattleInfoSub(engine::Scene* scene, const std::shared_ptr<GeneralsDetails>& details,
                                          int goodId, int mode);
    engine::NodePtr showSummonInfo(engine::Scene* scene, const std::shared_ptr<BaseGenerals>& hero, int soulId,
                                   std::function<void()> summon, bool summonOk);

    void onRow(engine::ui::Widget* row);
    void onEquip(engine::ui::Widget* button);
    void onSummon();

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override { return "military_officer_equip_bg_2"; }
    std::string getClosePanelName() override;

    std::weak_ptr<engine::Scene> scene;
    std::weak_ptr<GeneralsDetails> generalsdetails;
    std::shared_ptr<BaseGenerals> basegenerals;
    int n_good_id = 0;
    int n_equitment_index = 0;
    int enum_n_dropbattle_show_type = g_enum_n_dropbattle_show_type::MAIN_EQUITMENT;
    bool b_summon_ok = false;
    std::function<void()> f_summon_callback;
    std::weak_ptr<engine::ui::Widget> widget_info;
    std::weak_ptr<engine::Node> layer;

private:
    engine::NodePtr initUI();
    engine::ui::WidgetPtr w(const std::string& name) const;
    bool b_summoned = false;
};
