#pragma once
// The hero list: the owned heroes of a weapon kind in rows, and, when browsing,
// under a separator the heroes not yet owned with their soul progress and a
// summon button; a sixth tab shows the garrison page. Browsing, a tap on an
// owned hero pushes its details and a tap on a hero to summon opens its summon
// information. Picking (pushed with a HeroPickRequest), only the owned heroes
// are listed and a tap hands the hero's id to the requester.
#include <functional>
#include <memory>
#include <string>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

class BaseGenerals;
struct HeroPickRequest;

class GeneralsList : public std::enable_shared_from_this<GeneralsList> {
public:
    using PickCallback = std::function<bool(int heroId)>;

    // What a row shows; EQUIPMENT rows (none are built) are handled as INFO.
    enum enum_n_show_type : int { INFO = 1, EQUIPMENT = 2, SUMMON = 3 };
    // The z-order of every pop-up the screen adds.
    enum n_node_order : int { FUNCTION_LAYER = 100 };

    // The six tabs in tag order; the sixth is the garrison.
    static constexpr const char* kTabs[6] = {"category_all_bt",   "category_fan_bt",   "category_bow_bt",
                                             "category_spear_bt", "category_sword_bt", "category_sword_bt_0"};
    static constexpr int kGarrisonTabIndex = 5;
    // The guides that want the list still (no glide, no bounce, back at the top at every row touch).
    static constexpr int kStillGuides[3] = {2002, 2004, 2006};
    // The garrison page's geometry.
    static constexpr float kGuardSlotStep = 157;
    static constexpr float kGuardRowStep = 165;
    static constexpr float kGuardListWidth = 695;
    static constexpr float kGuardListHeight = 402;

    // Nothing (browsing) or a HeroPickRequest.
    static std::shared_ptr<GeneralsList> create(const SceneValue& request = {});
    static ScreenResult makeScreen(const SceneValue& data);

    void init(const std::shared_ptr<HeroPickRequest>& request);
    void initUI(const PickCallback& pick);
    // Tab index 0..4: the rows of a weapon kind (0 every kind); 5: the garrison page.
    void scrollviewAll(const PickCallback& pick, int tabIndex);
    void btnHandleChangeHeroList(const PickCallback& pick);
    void btnHandleItemTouch(const engine::ui::WidgetPtr& row, const std::shared_ptr<BaseGenerals>& hero,
                            const PickCallback& pick, int tabIndex);
    // Sends the summon of a hero not yet owned and plays it out; `button`, when the row's own summon button
    // asked, answers at once again if the server refuses. Refused while a summon is under way.
    void summonLayer(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex,
                     const engine::ui::WidgetPtr& button = nullptr);
    void pushFunctionLayer(const engine::NodePtr& popup);
    engine::ScenePtr getScene() const { return scene; }
    void onExit();

    // The garrison page (the sixth tab), built anew.
    void GuardInfo();

    // Whether a summon is on its way or playing out.
    bool isSummoning() const { return b_summoning; }
    // The weapon kind of a hero tab (0 every kind).
    static int kindOfTab(int tabIndex);
    // Whether the running guide wants the list still.
    static bool isGuideKeepingListStill();

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget_info;
    std::shared_ptr<engine::ui::ListView> listview;
    PickCallback callback;
    int n_finght_config_group_index = 1;
    int n_display_list_tag = 1;
    // The hero card of a summon, until the list is rebuilt.
    engine::NodePtr layer;

private:
    engine::ui::WidgetPtr makeOwnedRow(const engine::ui::WidgetPtr& rowTemplate,
                                       const std::shared_ptr<BaseGenerals>& hero);
    engine::ui::WidgetPtr makeSummonRow(const engine::ui::WidgetPtr& rowTemplate,
                                        const std::shared_ptr<BaseGenerals>& hero);
    void wireSummonButton(const engine::ui::WidgetPtr& row, const std::shared_ptr<BaseGenerals>& hero,
                          const PickCallback& pick, int tabIndex);
    engine::ui::WidgetPtr makeGuardRow(const engine::ui::WidgetPtr& rowTemplate,
                                       const std::shared_ptr<BaseGenerals>& hero, bool garrisoned, int garrisonedCount);
    // The widgets of an accepted summon: the light, the burst, then the card at its "baozha".
    void playSummon(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex);
    void showSummonCard(const std::shared_ptr<BaseGenerals>& hero, const PickCallback& pick, int tabIndex);
    void finishSummon(const PickCallback& pick, int tabIndex);
    // Every row answers at once again.
    void resetRowStamps();

    bool b_summoning = false;
    bool b_list_still = false;
    std::weak_ptr<engine::Node> summonLight_;
    std::weak_ptr<engine::Node> summonShade_;
    std::weak_ptr<engine::Node> summonBlocker_;
};
