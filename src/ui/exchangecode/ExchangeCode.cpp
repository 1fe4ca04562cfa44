/*
 * Takes a redeem code from a text field, sends it to the server and swaps this popup for the award
 * popup once the code is accepted. The field's events copy the text into s_code and n_code_length,
 * and confirm works from those copies. An accepted reply goes to onAccepted, or straight to
 * ExchangeGoods::receiveAward when this object has gone. The confirm listener owns the object,
 * which therefore lives as long as its layer does.
 */
#include "ui/exchangecode/ExchangeCode.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogTip.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextField.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "ui/Options.h"
#include "ui/exchangecode/ExchangeGoods.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"

namespace {
using engine::ui::findWidget;

constexpr const char* kFile = "ExchangeCode.json";
constexpr const char* kPanel = "gold_coin_bj";
constexpr const char* kBackdrop = "Panel_14";
constexpr const char* kLengthToast = "兑换码长度有误，兑换码长度为12位，由数字和字母组成。";
// A detach this soon after the attach (in processor time) leaves the cover up.
constexpr double kCoverSeconds = 0.001;
} // namespace

std::shared_ptr<ExchangeCode> ExchangeCode::create() {
    return std::make_shared<ExchangeCode>();
}

// The object must already be owned by a shared_ptr, since shared_from_this is used below. The
// caller has to keep the returned layer: the members refer to it and the root weakly, because a
// strong member and the confirm listener's strong pointer would own each other.
engine::NodePtr ExchangeCode::initUI(const std::shared_ptr<Options>& settings) {
    options = settings;
    auto ownLayer = engine::Layer::create();
    engine::ui::WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EXCHANGECODE);
    if (!root) root = engine::ui::Widget::create();
    ownLayer->addChild(root);
    layer = ownLayer;
    widget_info = root;

    auto cover = findWidget(root, "zhedang", kFile);
    cover->setVisible(false);
    std::weak_ptr<ExchangeCode> weak = weak_from_this();
    std::weak_ptr<engine::ui::Widget> weakCover = cover;
    findWidget<engine::ui::TextField>(root, "TextField_6", kFile)
        ->addEventListener([weak, weakCover](engine::ui::TextField* field, engine::ui::TextFieldEvent event) {
            auto self = weak.lock();
            if (!self) return;
            if (event == engine::ui::TextFieldEvent::AttachWithIME) {
                self->n_attach_time = std::clock();
                if (auto c = weakCover.lock()) c->setVisible(true);
            } else if (event == engine::ui::TextFieldEvent::DetachWithIME) {
                // With 1,000,000 clock ticks a second, a detach 500 ticks after the attach gives
                // 0.0005 and the cover stays, while 2000 ticks give 0.002 and it is hidden.
                if (double(std::clock() - self->n_attach_time) / CLOCKS_PER_SEC > kCoverSeconds)
                    if (auto c = weakCover.lock()) c->setVisible(false);
            }
            // Set on every field event, so confirm refuses until the field has been used at least
            // once.
            self->b_field_event = true;
            self->s_code = field->getString();
            // size() counts bytes, so in UTF-8 a Chinese character adds three to the length and a
            // digit or Latin letter one.
            self->n_code_length = self->s_code.size();
        });

    std::weak_ptr<engine::Node> weakLayer = ownLayer;
    findWidget<engine::ui::Button>(root, "abrogate_button", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            removeUILayer(weakLayer.lock());
        });
    // The confirm button keeps this popup (and so the settings it was given) while its layer lives.
    std::shared_ptr<ExchangeCode> self = shared_from_this();
    findWidget<engine::ui::Button>(root, "sure_button", kFile)
        ->addTouchEventListener([self](engine::ui::Widget* button, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::HTTP)) return;
            setButtonTouchTime(button);
            playKitEffect("ui");
            self->confirm(button);
        });
    return ownLayer;
}

// The listener has marked the button before calling this, so each way out has to reset it: the
// length refusal at once, a sent code when its reply arrives.
void ExchangeCode::confirm(engine::ui::Widget* button) {
    // Only the length in bytes is tested; the code goes as typed.
    if (!b_field_event || n_code_length != kCodeBytes) {
        if (g_dialogtip) g_dialogtip->setShow(kLengthToast);
        resetButtonTouchTime(button);
        return;
    }
    // The popup can be closed while the request is out. A strong pointer in the callback would
    // keep the object alive without its layer, so both are locked on arrival.
    std::weak_ptr<ExchangeCode> weak = weak_from_this();
    std::weak_ptr<engine::ui::Widget> weakButton =
        std::static_pointer_cast<engine::ui::Widget>(button->shared_from_this());
    sendHttpJson(g_enum_http_api_id::REDEEMACODE, engine::Json{{"redeem_code", s_code}},
                 [weak, weakButton](bool ok, const engine::Json& reply) {
                     if (!ok) {
                         setHttpTip(reply.contains("msg") ? reply["msg"] : engine::Json());
                     } else if (auto self = weak.lock()) {
                         self->onAccepted(reply);
                     } else {
                         // The code is already spent on the server, so the award is still taken in
                         // when no popup is left to show it.
                         ExchangeGoods::receiveAward(reply);
                     }
                     if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
                 });
}

void ExchangeCode::onAccepted(const engine::Json& reply) {
    engine::NodePtr own = layer.lock();
    // The swap needs this layer still attached and the settings screen still shown. In any other
    // case the award is taken in without a popup, since there is nowhere to put one.
    if (!own || !own->getParent() || !options || !options->isShown()) {
        ExchangeGoods::receiveAward(reply);
        return;
    }
    // The local pointer keeps the layer, and with it the listener that owns this object, alive
    // past the pop; options is still read below.
    options->popFunctionLayer(own);
    auto award = ExchangeGoods::create();
    engine::NodePtr awardLayer = award->initUI(reply);
    options->pushFunctionLayer(awardLayer);
    setLayerScaleTo(*award);
    closeLayer(*award, awardLayer);
}

std::string ExchangeCode::getPanelName() {
    return kPanel;
}

std::string ExchangeCode::getClosePanelName() {
    // The root is held weakly, so once the layer has gone the name is returned without touching a
    // widget.
    if (auto root = widget_info.lock()) findWidget(root, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
