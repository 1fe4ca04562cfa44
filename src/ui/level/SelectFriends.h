#pragma once
// The hired-hero choice between a battle list and the team confirmation: the
// player's own garrison heroes (free), the heroes other players and robots
// offer for a fee in gold, or nobody (skip). Whatever is picked is written into
// the battle choice's table, which the confirmation then reads; no gold is
// spent here (the start takes the fee once the server has agreed).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "manager/ManagerFightConfig.h"
#include "util/Popup.h"

class BaseGenerals;
struct PreBattleData;

// The fee's confirmation over the hire choice. It closes itself (cancel, the
// cross); OK only calls back: a successful choice leaves the screen, a refused
// one keeps the pop-up open.
class HireCost : public Popup, public std::enable_shared_from_this<HireCost> {
public:
    static constexpr const char* kPanelName = "upgrade_bg";

    static std::shared_ptr<HireCost> create();
    // The pop-up's layer, held by whoever shows it; the pop-up lives while its buttons do.
    engine::NodePtr initUI(const FriendHeroRecord& entry, const std::shared_ptr<BaseGenerals>& hero,
                           std::function<void()> onConfirm);

    engine::ui::WidgetPtr getWidget() override { return widget_.lock(); }
    std::string getPanelName() override { return kPanelName; }
    // No backdrop closes it: only its two close buttons do.
    std::string getClosePanelName() override { return ""; }

private:
    std::weak_ptr<engine::ui::Widget> widget_;
    std::weak_ptr<engine::Node> layer_;
};

class SelectFriends : public std::enable_shared_from_this<SelectFriends> {
public:
    enum enumNGeneralsType : int { GUARD = 1, HIRE = 2 };
    // The z-order of the fee pop-up.
    static constexpr int kPopupZOrder = 100;
    // The grid: three rows a line; beyond nine entries the inner area grows a line at a time.
    static constexpr int kRowsALine = 3;
    static constexpr float kRowLeft = 20;
    static constexpr float kRowStepX = 220;
    static constexpr float kRowStepY = 270;
    static constexpr float kGrownWidth = 695;
    static constexpr float kGrownBaseHeight = 846;
    static constexpr int kRefreshSeconds = 3;

    // One row as built: what it offers and whether its hero already stands in the formation current
    // when the row was built ("taken").
    struct Row {
        int kind = HIRE;
        std::shared_ptr<BaseGenerals> hero;
        FriendHeroRecord entry; // hire rows
        bool taken = false;
        std::weak_ptr<engine::ui::Widget> widget;
    };

    // data: the battle choice (PreBattleData); anything else builds an empty choice.
    static std::shared_ptr<SelectFriends> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);

    void init(const std::shared_ptr<PreBattleData>& data);
    void initUI();
    // Builds the rows anew from the manager's garrison ids and hire list.
    void initList();

    // --- the rules, apart from the widgets ---
    // The lower left corner of the k-th row (from 1) in an inner area of the given height.
    static engine::Vec2 rowPosition(int k, float innerHeight);
    // The inner area for n entries: grown beyond nine, else none (the layout's size stays).
    static std::optional<engine::Size> grownInnerSize(int n);
    // The refusal of a hire's confirmation, in its order; nullptr when the hire goes ahead.
    static const char* hireRefusal(bool taken, long long fee, long long gold);

    engine::ScenePtr getScene() const { return scene; }
    const std::vector<Row>& getRows() const { return t_rows; }
    engine::ui::ScrollView* getListView() const { return listview.get(); }

    engine::ScenePtr scene;
    engine::Json t_stage = engine::Json::object();
    engine::Json t_battle = engine::Json::object();
    std::shared_ptr<PreBattleData> data;

private:
    engine::ui::WidgetPtr makeRow(int k, const Row& row, float innerHeight);
    void wireRow(const engine::ui::WidgetPtr& widget, size_t index);
    void openHireCost(size_t index);
    void confirmHire(size_t index);
    // Writes the choice into the data and opens the confirmation.
    void choose(const std::shared_ptr<BaseGenerals>& hero, int fee, long long pid);
    void wireButtons();

    engine::ui::WidgetPtr widget_back;
    engine::ui::WidgetPtr widget_info;
    std::shared_ptr<engine::ui::ScrollView> listview;
    engine::ui::WidgetPtr row_template;
    std::vector<Row> t_rows;
};
