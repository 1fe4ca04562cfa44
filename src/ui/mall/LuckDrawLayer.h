#pragma once
// The lucky draw: the chest-opening popup the mall pushes when one of its draw
// buttons passes its currency test. The chest waits until it is tapped; the tap
// sends the draw; an accepted draw is applied to the player's stores at once,
// whole, and then revealed award by award, a drawn hero on the hero card. OK
// closes the popup; draw-again opens a new one for the same chest.
//
// The reveal only shows what the reply has already granted, so closing the
// popup or leaving the mall in the middle of it loses nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"

class BaseGenerals;
class BaseGood;
class Mall;

class LuckDrawLayer : public std::enable_shared_from_this<LuckDrawLayer> {
public:
    static constexpr const char* kWooden = "coin";
    static constexpr const char* kGolden = "Diamonds";
    static constexpr int kSlots = 10;
    static constexpr int kLightZ = 100;
    static constexpr int kLightTag = 1;
    static constexpr int kShadeZ = 99;
    static constexpr unsigned char kShadeOpacity = 200;

    enum class State { Waiting, Drawing, Revealing, Done, Closed };

    // One award as granted: what its slot shows and what its card needs.
    struct Award {
        bool hero = false;
        bool owned = false; // a hero the player had: souls came instead
        std::shared_ptr<BaseGood> good; // the good, or the hero's soul good
        long long num = 0;              // of the good or the souls
        std::shared_ptr<BaseGenerals> general; // hero awards: the record the card shows (may be null)
    };

    static std::shared_ptr<LuckDrawLayer> create();
    // Builds the popup waiting for its chest's tap and gives its layer; the caller pushes it onto the mall.
    engine::NodePtr showGoodsInfo(const std::shared_ptr<Mall>& mall, const std::string& category, int count);

    // "gold_one", "gold_ten", "money_one" or "money_ten".
    static std::string requestType(const std::string& category, int count);
    // The draw's request body: single draws carry the price applied (0 when free) and the guide flag.
    static engine::Json requestBody(const std::string& category, int count, long long singlePrice, bool guideRunning);
    // Applies an accepted draw to the stores, in the reply's order: a free single draw's timer (and, wooden,
    // today's count), the totals the reply carries, every award, and one LOTTERY count per award granted.
    // Gives the granted awards in reveal order.
    static std::vector<Award> applyDrawReply(const engine::Json& reply, const std::string& category, int count,
                                             bool wasFree);

    // The draw's completion: a refusal closes the popup with its message; an acceptance is applied and, while
    // the popup stands, revealed.
    void onDrawReply(bool ok, const engine::Json& reply);

    State state() const { return state_; }
    engine::NodePtr getLayer() const { return layer_.lock(); }
    // The hero card shown for the award being revealed, or null.
    engine::NodePtr getCard() const { return card_.lock(); }
    engine::ui::WidgetPtr getWidget() const { return widget_info; }
    engine::ui::WidgetPtr find(const std::string& name) const;
    // The single draw's price decided at the chest's tap (0 when it was free).
    long long singlePrice() const;
    const std::vector<Award>& awards() const { return awards_; }

    std::weak_ptr<Mall> mall;
    std::string category = kWooden;
    int count = 1;
    engine::ui::WidgetPtr widget_info;
    long long nGoldOnePrice = 10000;
    long long nWingOnePrice = 288;

private:
    bool wooden() const { return category == kWooden; }
    void AnimationWoodenInfo(const engine::ui::WidgetPtr& chest, const engine::ui::WidgetPtr& glow);
    void AnimationGoldInfo(const engine::ui::WidgetPtr& chest, const engine::ui::WidgetPtr& glow);
    void setupChest(const engine::ui::WidgetPtr& chest, const std::string& wait, const std::string& open,
                    int promptZ);
    void onChestTapped();
    void initGoods();
    void wireButtons();
    void onOk();
    void onDrawAgain(int again, engine::ui::Widget* button);
    void showGoodOne();
    void showGoodTen(size_t index);
    void reveal(size_t index, const std::string& slot, bool single);
    void showCard(size_t index, const engine::ui::WidgetPtr& holder, const engine::ui::WidgetPtr& name, bool single);
    void fly(size_t index, const engine::ui::WidgetPtr& holder, const engine::ui::WidgetPtr& name, bool single);
    void flightEnded(size_t index, const engine::ui::WidgetPtr& name, bool single);
    void showPrice();
    void txtChangeInfo(const engine::ui::WidgetPtr& label);
    bool standing() const;

    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::Node> chestWait_;
    std::weak_ptr<engine::Node> prompt_;
    std::weak_ptr<engine::Node> light_;
    std::weak_ptr<engine::Node> shade_;
    std::weak_ptr<engine::Node> veil_;
    std::weak_ptr<engine::Node> card_;
    bool cardShown_ = false;
    std::string openAnimation_;
    std::vector<std::weak_ptr<engine::ui::Widget>> okGroup_;
    std::vector<Award> awards_;
    State state_ = State::Waiting;
    bool free_ = false;
};
