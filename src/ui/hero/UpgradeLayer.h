#pragma once
// The levelling popup: the held experience items in a grid, one use per press
// of the use button (one every 0.2 s once it has been held 1 s), each applied
// at once to the hero and the inventory with a running experience bar; the
// uses of one opening go to the server in one request when the popup closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TableMap.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class BaseGood;
class GeneralsDetails;

class UpgradeLayer : public Popup, public std::enable_shared_from_this<UpgradeLayer> {
public:
    static constexpr const char* kFile = "eat_book.json";
    static constexpr float kHoldDelay = 1.0f;
    static constexpr float kRepeatInterval = 0.2f;

    // The experience a hero needs at a level; 0 for a level the table lacks.
    using NeedFn = std::function<long long(int level)>;
    struct Caps {
        int heroCap = 0;  // the player's hero-level cap
        int levelMax = 0; // the table's last level
    };
    enum class Room { FREE, ROOM, BLOCKED };
    // Whether experience E at level L may grow. A level whose need is 0 (or the table lacks) is a cap too.
    static Room capTest(long long exp, int level, const Caps& caps, const NeedFn& need);
    struct Progress {
        int level = 1;
        long long exp = 0;
    };
    // One item's value added at (exp, level): levels passed while the need is met and the test leaves room; at
    // a cap the experience stops at that level's need and the rest is dropped.
    static Progress addExperience(Progress from, double value, const Caps& caps, const NeedFn& need);

    // The bar's shown state and one frame of it toward a target level and percent. True when it passed a level.
    struct Bar {
        int level = 1;
        double percent = 0;
    };
    static bool barFrame(Bar& bar, int targetLevel, double targetPercent);

    struct Shown {
        engine::NodePtr layer;
        std::function<void()> send;
    };
    static std::shared_ptr<UpgradeLayer> create();
    Shown showUpgradeInfo(const std::shared_ptr<GeneralsDetails>& details, const std::shared_ptr<BaseGenerals>& hero);
    // Sends the counted uses, once per opening.
    void sendUpHeroLevel();

    engine::ui::WidgetPtr getWidget() override { return widget_info.lock(); }
    std::string getPanelName() override { return "lv_up_eatbook"; }
    std::string getClosePanelName() override;

    // One step of the use button.
    void useItem();
    int selection() const { return n_selection; }
    const TableMap& usedItems() const { return t_used; }
    bool isContinuousUse = false;

    std::weak_ptr<engine::ui::Widget> widget_info;
    std::weak_ptr<GeneralsDetails> generalsdetails;
    std::shared_ptr<BaseGenerals> basegenerals;

private:
    void buildCells();
    void select(int index);
    void startBar();
    void stopRepeat();
    void refreshDetails();
    engine::NodePtr layer() const { return layer_.lock(); }

    std::weak_ptr<engine::Node> layer_;
    std::vector<std::shared_ptr<BaseGood>> t_items;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_cells;
    int n_selection = 0;
    TableMap t_used;
    bool b_sent = false;
    // The hero at the opening, put back when the server refuses the uses.
    int n_open_level = 1;
    long long n_open_exp = 0, n_open_exp_max = 0;
    // What the bar shows, kept across restarts.
    Bar t_bar;
    long long n_shown_exp = 0;
};
