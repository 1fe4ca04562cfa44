/*
 * Shows the server's current offers in a scrolling grid, keeps them restocked and sells them. Each
 * accepted list reply passes through GoldStoreList::read into updateInfo, which rebuilds the
 * cells, the next restock price and the next restock time from it. A per-frame check and the
 * paid-restock dialog both lead back there, while a tapped cell opens GoldStoreLayer, whose
 * accepted purchase returns through a callback to markBought. Requests and buttons hold the panel
 * or popup weakly, so a reply may outlive either: the money and goods are still booked, and just
 * the drawing is skipped.
 */
#include "ui/mall/GoldStore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "base/BaseGood.h"
#include "base/BaseTask.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "ui/home/HomeHooks.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::TouchPhase;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kRmbShort = "您当前的元宝不足";
constexpr const char* kGoldShort = "您当前的金币不足";
constexpr const char* kRestockKey = "goldstore_restock";
constexpr float kPanelY = 410;
constexpr float kCellStepX = 350;
constexpr float kCellStepY = 130;
constexpr float kCellLeft = 10;
constexpr float kGridWidth = 720;
// Height of the grid for up to eight offers; its four rows of 130 take 520 of it.
constexpr float kGridHeightOfEight = 525;
constexpr int kRowsInView = 4;
// Highest restock number whose price is looked up: from 99 restocks on, the price asked for stays
// that of the 100th.
constexpr int kMostCounted = 100;
constexpr long long kMostHeld = 999;
constexpr engine::Color4B kRed{255, 0, 0, 255};

long long now() {
    return engine::clock().wallSeconds();
}

// A null root gives null too, so setText, setRed and the icon helpers do nothing where the layout
// lacks a part.
WidgetPtr named(const engine::NodePtr& root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

void setText(const engine::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<Text>(named(root, name))) t->setString(text);
}

void setRed(const engine::NodePtr& root, const std::string& name) {
    if (auto t = std::dynamic_pointer_cast<Text>(named(root, name))) t->setTextColor(kRed);
}

// The widget must already be owned by a shared_ptr, as shared_from_this requires; the cast brings
// the base pointer back to Widget.
std::weak_ptr<Widget> weakOf(Widget* w) {
    if (!w) return {};
    return std::static_pointer_cast<Widget>(w->shared_from_this());
}

void toast(const std::string& text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

// What the player holds of the offer's currency.
long long heldOf(int moneyType) {
    // Any type other than 1 is compared with gold, the same split applyPurchase uses when it takes
    // the price.
    const UserData& user = UserData::getInstance();
    return moneyType == 1 ? user.getUserRmb() : user.getUserGold();
}

// The currency's icon, centred in its holder above what the layout put there.
void addCurrencyIcon(const WidgetPtr& holder, int moneyType) {
    if (!holder) return;
    auto icon = engine::Sprite::create(moneyType == 1 ? "REWARD_TYPE_5.png" : "REWARD_TYPE_2.png");
    if (!icon) return;
    const engine::Size s = holder->getContentSize();
    icon->setPosition(s.width / 2, s.height / 2);
    holder->addChild(icon, 1);
}

void addGoodIcon(const WidgetPtr& holder, const std::shared_ptr<BaseGood>& good) {
    if (holder && good) GoodsIconHandle(good, holder.get());
}

// Accepts the time as text or as a whole number: "12" and 12 both give 12. A missing field or any
// other kind of value gives an empty text.
std::string textOf(const Json* v) {
    if (!v) return "";
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    return "";
}

} // namespace

// --------------------------------------------------------------------------- the reply

GoldStoreList GoldStoreList::read(const Json& reply) {
    // Both early returns hand back a usable list. Without props it is empty with leftTime 0, which
    // updateInfo answers with a retry wait; without offers it still carries the times read so far.
    GoldStoreList list;
    const Json* props = jsonMember(reply, "props");
    if (!props || !props->is_object()) return list;
    // A negative count would make updateInfo ask for the price of a restock below the first.
    list.refreshNums = std::max(0, initJsonField<int>(*props, "refreshNums", 0));
    if (const Json* update = jsonMember(*props, "updateTime"); update && update->is_object()) {
        list.leftTime = initJsonField<long long>(*update, "leftTime", 0);
        list.arrivalTime = textOf(jsonMember(*update, "arrivalTime"));
        list.isToday = initJsonField<long long>(*update, "isToday", 1) != 0;
    }
    const Json* offers = jsonMember(*props, "GoldProp");
    if (!offers || !offers->is_array()) return list;
    for (const Json& entry : *offers) {
        if (!entry.is_object()) {
            engine::logInfo("gold store: an offer that is no object is left out");
            continue;
        }
        GoldStoreOffer o;
        o.propId = initJsonField<int>(entry, "prop_id", 0);
        o.nums = initJsonField<long long>(entry, "nums", 0);
        // The default fails the check below, so an offer that comes without a price is dropped
        // instead of being sold for 0. The quantity's default of 0 works the same way.
        o.price = initJsonField<long long>(entry, "price", -1);
        o.moneyType = initJsonField<int>(entry, "money_type", 0);
        // The presence of the field marks the offer as sold; its value is not looked at.
        o.bought = jsonMember(entry, "isBuy") != nullptr;
        // A quantity below 1 would sell nothing and a negative price would pay the player on the local deduction.
        if (o.nums < 1 || o.price < 0 || !ManagerGood::getInstance().getGoodById(o.propId)) {
            engine::logInfo("gold store: offer of good %d (quantity %lld, price %lld) is left out", o.propId, o.nums,
                            o.price);
            continue;
        }
        // Dropped offers leave no gap: the k of the cells and of markBought counts the kept ones.
        // That does not disturb a purchase, which names the good by its id and not by its place.
        list.offers.push_back(o);
    }
    return list;
}

// --------------------------------------------------------------------------- the panel

std::shared_ptr<GoldStore> GoldStore::create() {
    // Shared ownership is a precondition of initUI, which calls shared_from_this.
    return std::make_shared<GoldStore>();
}

// A layer that is built but not yet added, or already taken off its parent, counts as not shown
// even while something still holds it.
bool GoldStore::isShown() const {
    auto layer = layer_.lock();
    return layer && layer->getParent();
}

engine::NodePtr GoldStore::initUI(const Json& reply) {
    auto layer = engine::Layer::create();
    // Held weakly because the layer keeps the panel: a strong pointer back would tie the two
    // together for good.
    layer_ = layer;
    root_ = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOLDSTORE);
    // An empty widget stands in for a layout that fails to load, so the lines below always have a
    // root to place and search.
    if (!root_) root_ = Widget::create();
    root_->setPosition(0, kPanelY);
    layer->addChild(root_, 0, 0);
    WidgetPtr cells = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOLDSTORE_CENTER);
    cellTemplate_ = named(cells, "Panel_7");
    // Taken out of its layout to serve as the pattern updateInfo clones for each offer;
    // cellTemplate_ keeps it alive from here on.
    if (cellTemplate_) cellTemplate_->removeFromParent();

    // The button belongs to root_, which the panel owns, so a strong capture in its handler would
    // be a cycle.
    std::weak_ptr<GoldStore> weak = weak_from_this();
    wireButton(named(root_, "refresh_button"), [weak](Widget* w) {
        if (auto self = weak.lock()) self->askPaidRestock(w);
    });
    updateInfo(GoldStoreList::read(reply), true);
    layer->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->checkRestock();
        },
        0, kRestockKey);
    keepWithLayer(layer, shared_from_this());
    return layer;
}

// Wraps a release action in the panel's shared press handling. Pressing one cell disables the
// others in buttons_; both Ended and Cancelled enable them again, so a press dragged off its
// button does not leave the panel locked. Enabling comes before onRelease, so the dialog or popup
// it opens finds no button still held back.
void GoldStore::wireButton(const WidgetPtr& button, std::function<void(Widget*)> onRelease) {
    if (!button) return;
    std::weak_ptr<GoldStore> weak = weak_from_this();
    button->addTouchEventListener([weak, onRelease](Widget* w, TouchPhase phase) {
        if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        auto self = weak.lock();
        if (!self) return;
        // One button of the panel at a time: the others wait for this press to end.
        if (phase == TouchPhase::Began) setButtonTouchEnabled(self->buttons_, w, false);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) setButtonTouchEnabled(self->buttons_, w, true);
        if (phase == TouchPhase::Ended) onRelease(w);
    });
}

void GoldStore::updateInfo(const GoldStoreList& list, bool toTop, bool newList) {
    // markBought passes goodsList itself, so list may be another name for the member: this is then
    // a self-assignment, and changing goodsList further down would change list as well.
    goodsList = list;
    // The old cells are about to go. The group is built anew from the refresh button and, further
    // down, the unsold cells.
    buttons_.clear();
    if (WidgetPtr refresh = named(root_, "refresh_button")) buttons_.push_back(refresh);

    nRefresh = list.refreshNums;
    // With 3 restocks done, the price of the 4th is fetched. A price the table lacks becomes 0,
    // which askPaidRestock takes as nothing to offer.
    nCost = g_manageruserdata ? g_manageruserdata->getRefreshCost(std::min(nRefresh + 1, kMostCounted)).value_or(0)
                              : 0;

    auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(named(root_, "leibiaoceng"));
    if (newList) {
        // Purchases begun on the earlier list stop matching from here on, so their callbacks no
        // longer mark a row of this one.
        ++n_list_generation;
        const long long t = now();
        if (list.leftTime > 0) {
            // Kept as an absolute time: a leftTime of 3600 received at second 1000 gives 4600. A
            // future time also puts the retry wait back to its first value.
            n_update_data_time = t + list.leftTime;
            n_retry_wait = kRetryFirst;
        } else {
            // A restock time already past would be asked for again on every frame while the server keeps it.
            n_update_data_time = t + n_retry_wait;
            // Replies in a row without a future time are followed by waits of 10, 20, 40, 80, 160,
            // 320 and then 600 seconds. applyRestock doubles the same wait, so refusals and stale
            // lists add up.
            n_retry_wait = std::min(n_retry_wait * 2, kRetryMax);
        }
    }
    setText(root_, "number", list.arrivalTime);
    setText(root_, "jinri", list.isToday ? "今日" : "明日");
    // Without the scroll view no cells are drawn, but price and restock time are already set, so
    // the automatic restock goes on.
    if (!view) return;

    // Read before the container is emptied and resized, so that a redraw after a purchase can put
    // the player back where they were.
    const engine::Vec2 scrolled = view->getInnerContainerPosition();
    view->getInnerContainer()->removeAllChildren();
    const size_t n = list.offers.size();
    // Nine offers need five rows: 525 + (5 - 4) * 130 = 655. The test for more than eight also
    // keeps the unsigned subtraction from wrapping, as 2 - 4 would for four offers.
    const float innerHeight =
        n > 2 * kRowsInView ? kGridHeightOfEight + float((n + 1) / 2 - kRowsInView) * kCellStepY : kGridHeightOfEight;
    view->setBounceEnabled(n > 2 * kRowsInView);
    view->setInnerContainerSize({kGridWidth, innerHeight});
    if (toTop)
        view->jumpToTop();
    else
        view->setInnerContainerPosition(scrolled);
    if (!cellTemplate_) return;

    std::weak_ptr<GoldStore> weak = weak_from_this();
    for (size_t k = 1; k <= n; ++k) {
        const GoldStoreOffer& o = list.offers[k - 1];
        WidgetPtr cell = cellTemplate_->clone();
        // Two columns, filled row by row from the top. At height 525 offer 1 stands at (10, 395),
        // offer 2 at (360, 395) and offer 3 at (10, 265).
        cell->setPosition(kCellLeft + float((k - 1) % 2) * kCellStepX, innerHeight - float((k + 1) / 2) * kCellStepY);
        view->getInnerContainer()->addChild(cell, 0, int(k));
        const std::shared_ptr<BaseGood> good = ManagerGood::getInstance().createBaseGoodById(o.propId);
        addGoodIcon(named(cell, "tubiao_icon"), good);
        setText(cell, "zhuangbei_name", good ? good->getName() : "");
        setText(cell, "x_number", std::to_string(o.nums));
        setText(cell, "x_number_1", std::to_string(o.price));
        // The colour is settled when the cell is drawn; onCellReleased compares again with what
        // the player holds at the tap.
        if (o.price > heldOf(o.moneyType)) setRed(cell, "x_number_1");
        addCurrencyIcon(named(cell, "jibi_yuanbao"), o.moneyType);
        if (WidgetPtr cover = named(cell, "gold_system_small_gai")) cover->setVisible(o.bought);
        // A sold cell stays out of buttons_ as well: wireButton enables the whole group after each
        // press, which would make the cell touchable again.
        if (o.bought) {
            cell->setTouchEnabled(false);
            continue;
        }
        cell->setTouchEnabled(true);
        buttons_.push_back(cell);
        // The index is enough, since a list that replaces goodsList also replaces these cells and
        // their handlers.
        wireButton(cell, [weak, k](Widget* w) {
            if (auto self = weak.lock()) self->onCellReleased(k, w);
        });
    }
}

// Runs every frame, so it must be cheap and send one request at a time. A time of 0 means no list
// has been drawn yet.
void GoldStore::checkRestock() {
    if (n_update_data_time == 0 || b_get_wait || n_update_data_time - now() > 0) return;
    // Set before sending, so that a reply delivered at once would still find it set and clear it;
    // set afterwards, it could stay on and stop further restocks.
    b_get_wait = true;
    std::weak_ptr<GoldStore> weak = weak_from_this();
    sendHttpJson(g_enum_http_api_id::GOLDSTORE, nullptr, [weak](bool ok, const Json& reply) {
        if (auto self = weak.lock()) self->applyRestock(ok, reply);
    });
}

void GoldStore::applyRestock(bool ok, const Json& reply) {
    // Cleared for both outcomes, otherwise one refusal would end the automatic restocks.
    b_get_wait = false;
    if (ok) {
        updateInfo(GoldStoreList::read(reply), true);
        return;
    }
    // Refused: asked again later, not on every frame while the server keeps refusing.
    n_update_data_time = now() + n_retry_wait;
    n_retry_wait = std::min(n_retry_wait * 2, kRetryMax);
}

// The touch time set on entry is reset on each way out: no price, the dialog's second callback,
// too little held, or the reply. A new exit has to do the same.
void GoldStore::askPaidRestock(Widget* button) {
    setButtonTouchTime(button);
    std::weak_ptr<Widget> weakButton = weakOf(button);
    if (nCost <= 0 || !g_dialogbutton) {
        engine::logInfo("gold store: no price for paid restock %d, none offered", std::min(nRefresh + 1, kMostCounted));
        resetButtonTouchTime(button);
        return;
    }
    // Copied, because an automatic restock can change nCost while the dialog is open. The amount
    // checked and taken must be the one the text names.
    const long long price = nCost;
    const std::string text = "显示一批新货物需要消耗" + std::to_string(price) + "元宝,是否继续?(今日已刷新" +
                             std::to_string(nRefresh) + "次)";
    std::weak_ptr<GoldStore> weak = weak_from_this();
    auto release = [weakButton] {
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
    };
    g_dialogbutton->setShowCallBack(
        text,
        [weak, price, release] {
            // Compared at the confirmation, since the balance may have changed while the dialog
            // stood.
            if (UserData::getInstance().getUserRmb() < price) {
                toast(kRmbShort);
                release();
                return;
            }
            sendHttpJson(g_enum_http_api_id::GOLDSTORE, Json{{"refresh", 1}},
                         [weak, price, release](bool ok, const Json& reply) {
                             release();
                             auto self = weak.lock();
                             // Decides just about messages and drawing: an accepted restock is
                             // charged even if the panel has closed meanwhile.
                             const bool shown = self && self->isShown();
                             if (!ok) {
                                 if (shown) setHttpTip(jsonMember(reply, "msg"));
                                 return;
                             }
                             // The reply carries no totals: the price the dialog showed is taken here.
                             if (g_manageruserdata) g_manageruserdata->reduceUserRmb(price);
                             if (shown) self->updateInfo(GoldStoreList::read(reply), true);
                         });
        },
        release);
}

void GoldStore::onCellReleased(size_t k, Widget* cell) {
    if (k < 1 || k > goodsList.offers.size()) return;
    const GoldStoreOffer o = goodsList.offers[k - 1];
    resetButtonTouchTime(cell);
    if (o.bought) return;
    // This is the client's last look at the balance. The popup's buy sends its request without
    // comparing again and leaves the decision to the server.
    if (o.price > heldOf(o.moneyType)) {
        toast(o.isPremium() ? kRmbShort : kGoldShort);
        return;
    }
    auto layer = layer_.lock();
    auto good = ManagerGood::getInstance().createBaseGoodById(o.propId);
    // Checked before the popup is made: a created popup holds itself until showInfo, so returning
    // between the two would leave it alive with no owner.
    if (!layer || !good) return;
    std::weak_ptr<GoldStore> weak = weak_from_this();
    // The callback marks the offer in the list it was bought from; a list restocked meanwhile is the
    // server's newer word and stays as it came.
    const unsigned boughtFrom = n_list_generation;
    GoldStoreLayer* popup = GoldStoreLayer::create();
    // The popup gives up its hold on itself inside showInfo. The returned pointer keeps it, and
    // the raw popup pointer valid, until addChild.
    engine::NodePtr shown = popup->showInfo(good, o.nums, o.price, o.moneyType, shared_from_this(),
                                            [weak, k, boughtFrom] {
                                                auto self = weak.lock();
                                                if (self && self->n_list_generation == boughtFrom) self->markBought(k);
                                            });
    layer->addChild(shown, 100);
    setLayerScaleTo(*popup);
    closeLayer(*popup, shown);
}

// Redraws the same list in place: the scroll position, the restock time and the list generation
// stay as they are, so another purchase begun on this list can still mark its own row.
void GoldStore::markBought(size_t k) {
    if (k < 1 || k > goodsList.offers.size()) return;
    goodsList.offers[k - 1].bought = true;
    if (isShown()) updateInfo(goodsList, false, false);
}

// --------------------------------------------------------------------------- the purchase popup

GoldStoreLayer* GoldStoreLayer::create() {
    auto popup = std::make_shared<GoldStoreLayer>();
    // A deliberate cycle that keeps the returned raw pointer valid. showInfo or onEnter breaks it,
    // so a created popup has to go on to one of them.
    popup->self_ = popup;
    return popup.get();
}

void GoldStoreLayer::onEnter() {
    engine::Layer::onEnter();
    // A parent holds the popup now.
    self_.reset();
}

// Besides naming the backdrop, makes the inner panel take touches, so that a tap on the panel does
// not count as one on the backdrop.
std::string GoldStoreLayer::getClosePanelName() {
    if (WidgetPtr panel = named(widget_, getPanelName())) panel->setTouchEnabled(true);
    return "Panel_17";
}

engine::NodePtr GoldStoreLayer::showInfo(const std::shared_ptr<BaseGood>& good, long long num, long long price,
                                         int moneyType, const std::shared_ptr<GoldStore>& store,
                                         std::function<void()> after) {
    baseGood = good;
    nNum = num;
    nPrice = price;
    type = moneyType;
    goldstore = store;
    callback = std::move(after);
    // Taken before self_ is let go, which might otherwise destroy the popup in the middle of this
    // call.
    engine::NodePtr me = shared_from_this();
    self_.reset();

    widget_ = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOLDSTORE_LAYER);
    if (!widget_) widget_ = Widget::create();
    widget_->setPosition(0, kPanelY);
    addChild(widget_, 0, 0);

    // A popup without a good still opens, with empty texts; buy then does nothing.
    const int id = good ? good->getId() : 0;
    setText(widget_, "zhuangbeimingzi", good ? good->getName() : "");
    setText(widget_, "number", std::to_string(ManagerGood::getInstance().getHoldBaseGoogNumById(id)));
    setText(widget_, "goumai_numer", std::to_string(num));
    setText(widget_, "X_number", std::to_string(price));
    if (price > heldOf(moneyType)) setRed(widget_, "X_number");
    setText(widget_, "wenzishuoming", good ? good->getInfo() : "");
    setText(widget_, "wenzishuoming_2", "");
    addGoodIcon(named(widget_, "zhuangbei"), good);
    addCurrencyIcon(named(widget_, "jinbi"), moneyType);

    std::weak_ptr<GoldStoreLayer> weak = std::static_pointer_cast<GoldStoreLayer>(me);
    if (WidgetPtr buy = named(widget_, "confirm_the_purchase")) {
        buy->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->buy(w);
        });
    }
    if (WidgetPtr cancel = named(widget_, "no_button_bg")) {
        cancel->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto self = weak.lock()) setLayerRemove(self);
        });
    }
    return me;
}

void GoldStoreLayer::buy(Widget* button) {
    if (!baseGood) return;
    setButtonTouchTime(button);
    std::weak_ptr<Widget> weakButton = weakOf(button);
    std::weak_ptr<GoldStoreLayer> weak = std::static_pointer_cast<GoldStoreLayer>(shared_from_this());
    // Copied out of the popup, so that the reply can book the purchase after the popup is gone.
    // The request names good and currency alone; quantity and price are the ones shown here.
    const int propId = baseGood->getId();
    const long long num = nNum, price = nPrice;
    const int moneyType = type;
    sendHttpJson(g_enum_http_api_id::BUY_GOODS, Json{{"propid", propId}, {"moneyType", moneyType}},
                 [weak, weakButton, propId, num, price, moneyType](bool ok, const Json& reply) {
                     if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
                     auto shown = weak.lock();
                     if (!ok) {
                         if (shown && shown->getParent()) setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     applyPurchase(shown, propId, num, price, moneyType);
                 });
}

// Takes the popup as a pointer that may be null: booking comes first and needs just the numbers,
// drawing comes after and needs the popup.
void GoldStoreLayer::applyPurchase(const std::shared_ptr<GoldStoreLayer>& shown, int propId, long long num,
                                   long long price, int moneyType) {
    // Limited before the narrowing to int: a quantity of 1500 adds 999, one of 20 adds 20.
    ManagerGood::getInstance().addbaseGoodById(propId, int(std::clamp<long long>(num, 1, kMostHeld)));
    // The reply carries no totals: the price is taken here.
    if (g_manageruserdata) {
        if (moneyType == 1)
            g_manageruserdata->reduceUserRmb(price);
        else
            g_manageruserdata->reduceUserGold(price);
    }
    // Counts purchases, not pieces: buying 20 of a good adds 1.
    if (g_managertask) g_managertask->addTaskValueByType(g_enum_n_finish_task_type::SHOPPING, 1);
    // A popup closed before the reply came, or a store gone with it, draws nothing.
    if (!shown || !shown->getParent()) return;
    auto store = shown->goldstore.lock();
    // The caller's pointer keeps the popup alive past its removal, so its callback can still be
    // run below.
    removeUILayer(shown);
    if (!store || !store->isShown()) return;
    toast("购买成功");
    // Runs after the price was taken, so the redraw in markBought colours the remaining prices by
    // the new balance.
    if (shown->callback) shown->callback();
}
