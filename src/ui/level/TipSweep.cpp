/*
 * Builds two small pop-ups over the battle list: one asks whether to pay ingots for the vouchers a
 * sweep lacks, the other tells about VIP. Both get their layer from load, which also sets the weak
 * pointers to it, and then attach their button listeners. Going ahead checks the ingots, hands the
 * sweep to the battle list and closes the pop-up only when the request is accepted. The listeners
 * own the pop-up object, so it lives as long as its buttons or a pending request.
 */
#include "ui/level/TipSweep.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "ui/level/CombatLevel.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"

namespace {

using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kTipFile = "sweep_voucher_2.json";
constexpr const char* kNoIngots = "元宝不足,请充值";
constexpr const char* kVipNotOpen = "vip尚未开通";

// A name the layout lacks is passed over.
void setTouch(const WidgetPtr& root, const char* name, bool on) {
    if (auto w = engine::ui::Helper::seekWidgetByName(root, name)) w->setTouchEnabled(on);
}

} // namespace

std::shared_ptr<TipSweep> TipSweep::create() {
    return std::make_shared<TipSweep>();
}

// Prices only the vouchers that are missing: 10 sweeps with 3 held charge for 7. A negative
// holding counts as none, and holding more than n gives 0.
std::string TipSweep::continueText(int n, int held) {
    const long long missing = std::max(0, n - std::max(held, 0));
    return "扫荡券不足，是否使用" + std::to_string(missing * kIngotsAVoucher) + "元宝继续扫荡！";
}

// Asking for the name also makes the frame take touches.
std::string TipSweep::getClosePanelName() {
    if (auto w = widget_.lock()) setTouch(w, "sweep_popup_bj", true);
    return "Panel_41";
}

// The caller must keep the returned layer: it owns the widget, and widget_ and layer_ are weak, so
// dropping it would leave both empty.
engine::NodePtr TipSweep::load(int layoutId, const std::string& text) {
    auto layer = engine::Layer::create();
    WidgetPtr widget = LoadgameUI::getInstance().loadWidgetByID(layoutId);
    if (!widget) widget = Widget::create();
    layer->addChild(widget);
    widget_ = widget;
    layer_ = layer;
    const engine::ui::WidgetIndex w(widget, kTipFile);
    if (auto frame = std::dynamic_pointer_cast<engine::ui::ImageView>(
            engine::ui::Helper::seekWidgetByName(widget, "sweep_popup_bj")))
        frame->setScale9Enabled(true);
    w.find<engine::ui::Text>("sweep_popup_text")->setString(text);
    return layer;
}

engine::NodePtr TipSweep::showContinueInfo(const std::string& text, const std::shared_ptr<CombatLevel>& list,
                                           long long battleId, long long stamina,
                                           const std::shared_ptr<BaseGood>& voucher, int n, size_t card) {
    list_ = list;
    n_battle = battleId;
    n_stamina = stamina;
    voucher_ = voucher;
    n_sweeps = n;
    n_card = card;
    engine::NodePtr layer = load(g_enum_n_ui_file_name_id::TIP_SWEEP, text);
    WidgetPtr widget = widget_.lock();
    const engine::ui::WidgetIndex w(widget, kTipFile);
    // The buttons hold the pop-up; it holds its layer weakly, so closing the layer frees both.
    auto self = shared_from_this();
    std::weak_ptr<Widget> weakRoot = widget;
    w.find("sweep_cancel")->addTouchEventListener([self, weakRoot](Widget*, engine::TouchPhase phase) {
        auto root = weakRoot.lock();
        if (!root) return;
        // While one button is pressed the other is off, so two fingers cannot cancel and confirm
        // together. A cancelled press turns it on again; a finished one closes the pop-up.
        if (phase == engine::TouchPhase::Began) setTouch(root, "sweep_go_ahead", false);
        if (phase == engine::TouchPhase::Cancelled) setTouch(root, "sweep_go_ahead", true);
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        setLayerRemove(self->layer_.lock());
    });
    w.find("sweep_go_ahead")->addTouchEventListener([self, weakRoot](Widget* sender, engine::TouchPhase phase) {
        auto root = weakRoot.lock();
        if (!root || !isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase == engine::TouchPhase::Began) setTouch(root, "sweep_cancel", false);
        if (phase == engine::TouchPhase::Cancelled) setTouch(root, "sweep_cancel", true);
        if (phase == engine::TouchPhase::Ended) self->goAhead(sender);
    });
    return layer;
}

void TipSweep::goAhead(Widget* button) {
    auto list = list_.lock();
    // One sweep request at a time: while one is out the confirmation waits.
    if (!list || list->isSweepOut()) return;
    playKitEffect("ui");
    setButtonTouchTime(button);
    // The vouchers are counted again at the tap, since the holding may differ from the one in the
    // text. The cost serves only for the check below; no ingots are taken here.
    const int held = g_managergood ? g_managergood->getHoldBaseGoogNumById(CombatLevel::kVoucherId) : 0;
    const long long cost = std::max(0, n_sweeps - held) * kIngotsAVoucher;
    // Missing user data is treated like too few ingots: the message shows and the confirmation
    // closes without a request.
    if (!g_manageruserdata || !g_manageruserdata->isRmbEnough(cost)) {
        if (g_dialogbutton) g_dialogbutton->setShow(kNoIngots);
        setLayerRemove(layer_.lock());
        return;
    }
    auto self = shared_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    // The callback holds the pop-up strongly, so it can still act if the answer comes after the
    // layer has closed. The button is held weakly because it goes with the layer.
    list->requestSweep(n_card, n_sweeps, [self, weakButton](bool accepted) {
        if (accepted) {
            setLayerRemove(self->layer_.lock());
            return;
        }
        // Refused: the confirmation stays, both buttons take touches again.
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
        if (auto root = self->widget_.lock()) {
            setTouch(root, "sweep_cancel", true);
            setTouch(root, "sweep_go_ahead", true);
        }
    });
}

engine::NodePtr TipSweep::showVipInfo(const std::string& text, const std::shared_ptr<CombatLevel>& list) {
    list_ = list;
    engine::NodePtr layer = load(g_enum_n_ui_file_name_id::TIP_SWEEP_VIP, text);
    WidgetPtr widget = widget_.lock();
    const engine::ui::WidgetIndex w(widget, "sweep_voucher_3.json");
    auto self = shared_from_this();
    std::weak_ptr<Widget> weakRoot = widget;
    w.find("sweep_cancel")->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        setLayerRemove(self->layer_.lock());
    });
    w.find("chakanvip")->addTouchEventListener([self, weakRoot](Widget*, engine::TouchPhase phase) {
        auto root = weakRoot.lock();
        if (!root) return;
        if (phase == engine::TouchPhase::Began) {
            setTouch(root, "sweep_cancel", false);
            return;
        }
        // Unlike in the ingot confirmation, a finished tap leaves this pop-up open, so cancel must
        // be turned on again here too.
        if (phase == engine::TouchPhase::Cancelled || phase == engine::TouchPhase::Ended) setTouch(root, "sweep_cancel", true);
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        if (g_dialogtip) g_dialogtip->setShow(kVipNotOpen);
    });
    return layer;
}
