/*
 * Builds the settings layer, wires its switches and buttons, and hosts child pop-ups inside that
 * layer. initUI stores the layer and the root weakly and then calls btnHandleInfo, whose handlers
 * work through those members, so the caller must hold the returned layer or the whole tree is
 * freed. The object has to come from create(), because btnHandleInfo calls shared_from_this, which
 * needs an existing shared owner.
 */
#include "ui/Options.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogTip.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "ui/exchangecode/ExchangeCode.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;

constexpr const char* kFile = "xuanxiang_1.json";
constexpr const char* kPanel = "options_bj";
constexpr const char* kBackdrop = "set_up";
constexpr int kSwitches = 6;
} // namespace

std::shared_ptr<Options> Options::create() {
    return std::make_shared<Options>();
}

engine::NodePtr Options::initUI() {
    auto ownLayer = engine::Layer::create();
    engine::ui::WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::OPTIONS);
    if (!root) root = engine::ui::Widget::create();
    ownLayer->addChild(root);
    layer = ownLayer;
    widget_info = root;
    // Comes after layer is set: the close button's handler copies that weak pointer here, and
    // would otherwise keep an empty one.
    btnHandleInfo(root);
    return ownLayer;
}

void Options::btnHandleInfo(const engine::ui::WidgetPtr& root) {
    for (int i = 1; i <= kSwitches; ++i) {
        auto box = findWidget<engine::ui::CheckBox>(root, "options_switch_" + std::to_string(i), kFile);
        box->setTag(i);
        // The box shows its new state; nothing is stored or applied.
        box->addEventListener([](engine::ui::CheckBox*, engine::ui::CheckBoxEvent) {
            playKitEffect("ui");
            if (g_dialogtip) g_dialogtip->setShow("该功能未开放");
        });
    }
    // Weak, because the button sits inside this layer: a strong pointer in its listener would form
    // a cycle that keeps both alive.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(root, "sweep_close", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            removeUILayer(weakLayer.lock());
        });
    std::shared_ptr<Options> self = shared_from_this();
    findWidget<engine::ui::Button>(root, "exchange_code", kFile)
        ->addTouchEventListener([self](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            auto code = ExchangeCode::create();
            engine::NodePtr codeLayer = code->initUI(self);
            self->pushFunctionLayer(codeLayer);
            setLayerScaleTo(*code);
            closeLayer(*code, codeLayer);
        });
}

void Options::pushFunctionLayer(const engine::NodePtr& child) {
    if (auto own = layer.lock(); own && child) own->addChild(child, g_enum_n_global_order_value::LAYER);
}

void Options::popFunctionLayer(const engine::NodePtr& child) {
    // The parent test makes a repeated call, or one for a child that has moved elsewhere, do
    // nothing.
    if (auto own = layer.lock(); own && child && child->getParent() == own.get()) own->removeChild(child.get());
}

bool Options::isShown() const {
    auto own = layer.lock();
    // A layer that somebody still holds but that has left its parent counts as not shown.
    return own && own->getParent();
}

std::string Options::getPanelName() {
    return kPanel;
}

std::string Options::getClosePanelName() {
    if (auto root = widget_info.lock()) findWidget(root, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
