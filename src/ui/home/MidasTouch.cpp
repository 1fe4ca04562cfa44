/*
 * Runs the cash cow's popup and the confirmation for a run of uses, from tap to redraw. The uses
 * left and the prices are read from the cash-cow manager at each draw and each single use, so the
 * main popup keeps no copy that could go stale. A tap checks the premium currency here, then one
 * static sender posts the request, and the reply writes the player's totals and the counters
 * before the popup is redrawn. Layers keep the popup objects while handlers hold them weakly, so a
 * reply may arrive after its popup has closed.
 */
#include "ui/home/MidasTouch.h"

#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerUserData.h"
#include "ui/home/HomeHooks.h"
#include "ui/home/HomePage.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::TouchPhase;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kShort = "元宝不足,请充值";
constexpr float kHistoryScroll = 0.5f;

// A null root or a name the layout lacks gives null, and setText and show then do nothing.
WidgetPtr named(const engine::NodePtr& root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

void setText(const engine::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<Text>(named(root, name))) t->setString(text);
}

void show(const engine::NodePtr& root, const std::string& name, bool on) {
    if (auto w = named(root, name)) w->setVisible(on);
}

// A reply can arrive after the button is gone, so the raw pointer a handler receives is turned
// into a weak handle. The widget must be owned by a shared_ptr; null gives an empty handle.
std::weak_ptr<Widget> weakOf(Widget* w) {
    if (!w) return {};
    return std::static_pointer_cast<Widget>(w->shared_from_this());
}

ManagerMidasTouch& counters() {
    return ManagerMidasTouch::getInstance();
}

// The next use's ordinal in the day.
int nextOrdinal() {
    // With 10 uses a day and 7 left, the next is 10 - 7 + 1 = 4. With none left it gives 11, past
    // the day's last, so updateInfo also looks at the uses left.
    return counters().getCount() - counters().getAvailable() + 1;
}

int runLength() {
    // The level is a fixed constant, so the player's own VIP level does not enter into it.
    return counters().getConsecutive(ManagerMidasTouch::kRunVipLevel);
}

// A total of the reply: its number, or the value it had when the reply lacks one.
long long totalOr(const engine::Json& reply, const char* key, long long kept) {
    const engine::Json* v = jsonMember(reply, key);
    // A value of another type, such as a string or null, counts as lacking and leaves the total as
    // it was.
    return v && v->is_number() ? initJsonData<long long>(v, kept) : kept;
}

} // namespace

// --------------------------------------------------------------------------- the popup

std::shared_ptr<MidasTouch> MidasTouch::create() {
    return std::make_shared<MidasTouch>();
}

bool MidasTouch::isShown() const {
    auto layer = layer_.lock();
    // A layer can still be held somewhere after it has left its parent; that counts as closed too.
    return layer && layer->getParent();
}

std::string MidasTouch::getClosePanelName() {
    // Asking for the backdrop's name also makes the panel touchable, so that a tap on the panel
    // stops there instead of reaching the backdrop and closing the popup.
    if (WidgetPtr panel = named(widget, getPanelName())) panel->setTouchEnabled(true);
    return "Panel_0";
}

// Needs a popup made by create(), since wire and keepWithLayer take shared handles to it. The
// layer keeps the popup, so the popup holds the layer weakly; a strong link back would make a
// cycle.
engine::NodePtr MidasTouch::showInfo(const std::shared_ptr<FunctionLayerHost>& host) {
    host_ = host;
    auto layer = engine::Node::create();
    layer_ = layer;
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::MIDASTOUCH);
    if (!widget) widget = Widget::create();
    WidgetPtr rows = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::MIDASTOUCH_CENTER);
    // This row comes from a second layout that is not added to the layer; updateInfo clones it for
    // each use.
    rowTemplate_ = named(rows, "Panel_1");
    layer->addChild(widget, 0, 0);
    wire();
    updateInfo();
    keepWithLayer(layer, shared_from_this());
    return layer;
}

void MidasTouch::open(const std::shared_ptr<FunctionLayerHost>& host, bool popIn) {
    if (!host) return;
    auto popup = create();
    engine::NodePtr layer = popup->showInfo(host);
    host->pushFunctionLayer(layer);
    if (popIn) setLayerScaleTo(*popup);
    closeLayer(*popup, layer);
}

void MidasTouch::wire() {
    std::weak_ptr<MidasTouch> weak = weak_from_this();
    if (WidgetPtr close = named(widget, "close")) {
        close->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto self = weak.lock())
                if (auto layer = self->layer_.lock()) removeUILayer(layer);
        });
    }
    if (WidgetPtr single = named(widget, "hand_of_midas_make")) {
        single->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
            // A button still waiting for its reply is turned away first, so a second tap sends no
            // second request.
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->onSingle(w, false);
        });
    }
    if (WidgetPtr single = named(widget, "hand_of_midas_make_2")) {
        single->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != TouchPhase::Ended) return;
            // With true, onSingle skips its test for a run, so one use can be bought even when
            // enough are left for a run.
            if (auto self = weak.lock()) self->onSingle(w, true);
        });
    }
    if (WidgetPtr run = named(widget, "use_links")) {
        run->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            auto self = weak.lock();
            auto host = self ? self->host() : nullptr;
            if (!host) return;
            auto confirm = ManyMidasTouch::create();
            engine::NodePtr layer = confirm->showInfo(self);
            host->pushFunctionLayer(layer);
            setLayerScaleTo(*confirm);
            closeLayer(*confirm, layer);
        });
    }
    if (WidgetPtr vip = named(widget, "Button_16")) {
        vip->addTouchEventListener([](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            if (g_dialogtip) g_dialogtip->setShow("VIP未开放");
        });
    }
}

void MidasTouch::onSingle(Widget* button, bool fromRunPanel) {
    const int left = counters().getAvailable();
    // Say the popup was drawn with 2 left and a run of 5, so the single button shows. If the
    // counters then go to 10, the tap meets 10 >= 5 and reopens the popup with the run, spending
    // nothing.
    if (!fromRunPanel && left >= runLength() && left > 1) {
        // The counters moved under the popup (a heartbeat): a run is offered now, in a popup in its place.
        auto host = host_.lock();
        if (auto layer = layer_.lock()) removeUILayer(layer);
        open(host, false);
        return;
    }
    const auto price = counters().getMoneyandGold(nextOrdinal());
    if (!price) return;
    // A balance equal to the price is enough. The button is not held yet, so returning here leaves
    // it ready for another tap.
    if (UserData::getInstance().getUserRmb() < price->first) {
        if (g_dialogbutton) g_dialogbutton->setShow(kShort);
        return;
    }
    sendCashCow(0, weak_from_this(), button);
}

// Static and given weak handles, so it serves both popups and outlives them. The button's hold is
// released on any reply, before success is looked at; otherwise a refusal would leave it held.
void MidasTouch::sendCashCow(int type, const std::weak_ptr<MidasTouch>& shown, Widget* button) {
    if (button) setButtonTouchTime(button);
    std::weak_ptr<Widget> weakButton = weakOf(button);
    sendHttpJson(g_enum_http_api_id::CASHCOW, engine::Json{{"type", type}},
                 [shown, weakButton](bool ok, const engine::Json& reply) {
                     if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     applyCashCowReply(reply, shown);
                 });
}

void MidasTouch::applyCashCowReply(const engine::Json& reply, const std::weak_ptr<MidasTouch>& shown) {
    if (g_manageruserdata) {
        const UserData& user = UserData::getInstance();
        // The reply carries new totals, not amounts to add, so they replace the old ones.
        g_manageruserdata->updateUserGold(totalOr(reply, "gold", user.getUserGold()));
        g_manageruserdata->updateUserRmb(totalOr(reply, "money", user.getUserRmb()));
    }
    ManagerMidasTouch& cow = counters();
    cow.setAvailable(initJsonField<int>(reply, "availableCount", cow.getAvailable()));
    cow.setCount(initJsonField<int>(reply, "maxCount", cow.getCount()));
    cow.setUpdatTime(initJsonField<long long>(reply, "updateTime", 0));
    // A popup closed before the reply came draws nothing; the counters are kept all the same.
    auto self = shown.lock();
    // The popup draws from the counters, so the redraw has to follow the setters above.
    if (self && self->isShown()) self->updateInfo(jsonMember(reply, "info"));
}

void MidasTouch::updateInfo(const engine::Json* history) {
    const int left = counters().getAvailable();
    const int perDay = counters().getCount();
    setText(widget, "number", std::to_string(left));
    setText(widget, "number_0", std::to_string(perDay));
    const auto price = counters().getMoneyandGold(nextOrdinal());
    setText(widget, "REWARD_TYPE_5_number", price ? std::to_string(price->first) : "");
    setText(widget, "REWARD_TYPE_2_number", price ? std::to_string(price->second) : "");
    if (left > 0 && price) {
        // With a run of 5, 7 left shows the run panel and 4 left the single button. The second
        // test matters for a run length of 1, where the last use would otherwise be offered as a
        // run.
        const bool run = left >= runLength() && left > 1;
        show(widget, "ceng_anniu", run);
        show(widget, "hand_of_midas_make", !run);
        show(widget, "Panel_17", true);
        show(widget, "Panel_19", false);
    } else {
        // No use left, or one the price table lacks (never offered).
        show(widget, "hand_of_midas_make", false);
        show(widget, "ceng_anniu", false);
        show(widget, "Panel_17", false);
        show(widget, "Panel_19", true);
        if (auto t = std::dynamic_pointer_cast<Text>(named(widget, "number"))) t->setTextColor({255, 0, 0, 255});
    }
    if (WidgetPtr unit = named(widget, "unit"))
        if (auto parent = dynamic_cast<Widget*>(unit->getParent())) {
            // Lays the siblings out from left to right, 4 apart: widths 40, 30 and 20 give x 0, 44
            // and 78. The texts are set first, since their widths decide the positions.
            float x = 0;
            for (const auto& child : parent->getChildren()) {
                child->setPositionX(x);
                x += child->getContentSize().width + 4;
            }
        }

    if (!history || !history->is_array() || history->empty()) return;
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(named(widget, "xinxileibiao"));
    if (list && rowTemplate_) {
        // Rows are added below those of earlier replies; the list gathers the uses made while this
        // popup is open.
        for (const engine::Json& use : *history) {
            WidgetPtr row = rowTemplate_->clone();
            setText(row, "number", std::to_string(initJsonField<long long>(use, "costMoney", 0)));
            setText(row, "number_1", std::to_string(initJsonField<long long>(use, "receiveGold", 0)));
            const long long multiple = initJsonField<long long>(use, "multiple", 1);
            show(row, "baoji", multiple > 1);
            setText(row, "baoji_number", std::to_string(multiple));
            list->pushBackCustomItem(row);
        }
        list->refreshView();
        // The history is not empty here, so the list has at least one row and size() - 1 cannot
        // wrap below zero.
        list->scrollToItem(list->getItems().size() - 1, kHistoryScroll);
    }
    show(widget, "xinxikuang_0", true);
    // A reply listing several uses plays nothing. A single use with multiple 3 plays the
    // animation, one with multiple 1 does not.
    if (history->size() == 1) {
        const engine::Json& only = (*history)[0];
        const long long multiple = initJsonField<long long>(only, "multiple", 1);
        if (multiple > 1) playCritical(multiple, initJsonField<long long>(only, "receiveGold", 0));
    }
}

void MidasTouch::playCritical(long long multiple, long long gold) {
    engine::NodePtr layer = layer_.lock();
    if (!layer) return;
    struct Pair {
        const char* picture;
        const char* atlas;
        float cellWidth;
        long long value;
        float y;
        // The starting scale, then the targets of the three ScaleTo steps below.
        float scales[4];
    } pairs[] = {
        {"baoji.png", "baoji_number.png", 16, multiple, 760, {2.3f, 2.2f, 1.8f, 2.0f}},
        {"huodejinbi.png", "baoji_number_2.png", 14, gold, 660, {1.5f, 1.4f, 1.1f, 1.3f}},
    };
    for (const Pair& p : pairs) {
        auto group = engine::Node::create();
        group->setName(std::string("critical_") + p.picture);
        // The fade runs on the group, so opacity has to cascade for the picture and the digits to
        // follow it.
        group->setCascadeOpacityEnabled(true);
        auto picture = engine::Sprite::create(p.picture);
        // The picture ends at the group's origin and the digits begin there, so they meet at x 360
        // however long the number is.
        picture->setAnchorPoint({1, 0.5f});
        group->addChild(picture);
        auto digits = engine::ui::TextAtlas::create(std::to_string(p.value), p.atlas, p.cellWidth, 22, '0');
        digits->setAnchorPoint({0, 0.5f});
        group->addChild(digits);
        group->setPosition(360, p.y);
        group->setScale(p.scales[0]);
        group->setOpacity(0);
        // Four steps of 0.2 s and a rise of 50 over 0.4 s: the group removes itself after 1.2 s.
        group->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.2f, p.scales[1]),
             engine::ScaleTo::create(0.2f, p.scales[2]), engine::ScaleTo::create(0.2f, p.scales[3]),
             engine::MoveBy::create(0.4f, {0, 50}), engine::RemoveSelf::create()}));
        layer->addChild(group, 10);
    }
}

// --------------------------------------------------------------------------- the run confirmation

std::shared_ptr<ManyMidasTouch> ManyMidasTouch::create() {
    return std::make_shared<ManyMidasTouch>();
}

std::string ManyMidasTouch::getClosePanelName() {
    if (WidgetPtr panel = named(widget, getPanelName())) panel->setTouchEnabled(true);
    return "Panel_2";
}

engine::NodePtr ManyMidasTouch::showInfo(const std::shared_ptr<MidasTouch>& opener) {
    opener_ = opener;
    auto layer = engine::Node::create();
    layer_ = layer;
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::MIDASTOUCH_MANY);
    if (!widget) widget = Widget::create();
    layer->addChild(widget, 0, 0);
    const int length = runLength();
    const int first = nextOrdinal();
    // Both ends of the range count, hence the - 1: with the 4th use next and a run of 5, uses 4 to
    // 8 are priced.
    const auto [money, gold] = counters().getCountPrice(first, first + length - 1);
    setText(widget, "Label_3", std::to_string(length));
    setText(widget, "number", std::to_string(money));
    setText(widget, "number_1", std::to_string(gold));

    // The buttons sit inside the layer, so a strong handle in their handlers would keep the layer
    // alive through its own children.
    std::weak_ptr<engine::Node> weakLayer = layer;
    if (WidgetPtr cancel = named(widget, "quxiao")) {
        cancel->addTouchEventListener([weakLayer](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto l = weakLayer.lock()) removeUILayer(l);
        });
    }
    std::weak_ptr<MidasTouch> weakOpener = opener;
    // The tap is checked against the total shown here, not one worked out again. Before C++20 a
    // lambda cannot capture a structured binding by name, so the value gets a plain variable.
    const long long price = money;
    if (WidgetPtr ok = named(widget, "queding")) {
        ok->addTouchEventListener([weakLayer, weakOpener, price](Widget* w, TouchPhase phase) {
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            // The confirmation closes whether or not the currency suffices; an accepted reply
            // redraws the popup underneath through weakOpener.
            if (auto l = weakLayer.lock()) removeUILayer(l);
            if (UserData::getInstance().getUserRmb() < price) {
                if (g_dialogbutton) g_dialogbutton->setShow(kShort);
                return;
            }
            MidasTouch::sendCashCow(1, weakOpener, w);
        });
    }
    keepWithLayer(layer, shared_from_this());
    return layer;
}

// --------------------------------------------------------------------------- hooks

void installMidasTouchHooks() {
    homeHooks().openCashCow = [](const std::shared_ptr<HomePage>& page) { MidasTouch::open(page); };
}
