#pragma once
// The result pop-up of an accepted sweep: every reward of the reply is applied
// the moment it is shown, then the sweeps are revealed one row after another
// (figures, goods one by one, the stamp, the extra goods), the list growing and
// scrolling to each new row; the close button shows after the last row. The
// backdrop closes it at any time: nothing is lost, everything was applied.
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class Sweeping : public Popup, public std::enable_shared_from_this<Sweeping> {
public:
    static constexpr int kRowSlots = 6;   // "ceng_" 1..6: the goods of `award_list`
    static constexpr int kExtraSlots = 4; // "jiangli_" 1..4: the goods of `extra_award`
    static constexpr float kRowGrowth = 500;
    static constexpr long long kGoodCountMax = 999;

    static std::shared_ptr<Sweeping> create();

    // What the reply grants, read from its members "1" to n only: a member that is missing or no
    // object grants nothing; entries naming no good or with a count that is not a whole number above
    // 0 are skipped (logged); a missing or malformed gold or experience counts 0.
    struct Totals {
        long long gold = 0;
        long long exp = 0;
        int goodsEntries = 0;
    };
    // Applies every reward of the reply: goods, each member's gold, the experience of all members at
    // once (a level rise opens its pop-up on parent).
    static Totals applyRewards(const engine::Json& reply, long long n, engine::Node* parent);

    // The pop-up's layer, its rewards already applied, sweep 1 being revealed.
    engine::NodePtr showInfo(const engine::Json& reply, long long n);
    // Reveals sweep k from its member.
    void showBattle(long long k, const engine::Json& member);
    // Reveals the i-th entry (from 1) of list into the slot kind + i of the row, then the next; after the
    // last, next runs.
    void setGoodsInfo(size_t i, const engine::Json& list, const engine::ui::WidgetPtr& row, std::function<void()> next,
                      const std::string& kind);

    engine::ui::WidgetPtr getWidget() override { return widget_.lock(); }
    std::string getPanelName() override { return "sweep_bj"; }
    // Lets "sweep_bj" take touches, so that only the backdrop closes the pop-up.
    std::string getClosePanelName() override;

    // The rows revealed so far (tests, benchmarks).
    long long rowsShown() const { return n_shown; }
    engine::NodePtr getLayer() const { return layer_.lock(); }

private:
    void afterRow(long long k);
    void finish();
    // The goods icon of an entry in its slot; nothing for an entry that names no good.
    void showGood(const engine::Json& entry, const engine::ui::WidgetPtr& slot);

    std::weak_ptr<engine::ui::Widget> widget_;
    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::ui::ListView> list_;
    std::weak_ptr<engine::ui::Widget> template_;
    engine::Json reply_ = engine::Json::object();
    long long n_sweeps = 0;
    long long n_shown = 0;
};
