/*
 * Shows the player's data in a popup and wires its buttons. The texts are read from UserData once,
 * in initUI, so a popup already open does not follow later changes. showChangeInfo gives the order
 * of calls: build the layer, add it to the parent, pop it in, then hook the backdrop. The button
 * handlers capture no ChangeInfo, only the layer weakly where they need it, so they do not depend
 * on the object's lifetime.
 */
#include "ui/ChangeInfo.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "ui/Options.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;

constexpr const char* kFile = "xuanxiang_2.json";
constexpr const char* kPanel = "options_bj";
constexpr const char* kBackdrop = "main_interface";
constexpr const char* kNotOpen = "该功能未开放";

// The id may arrive as text or as a number: "17" and 17 both give 17. Text is taken with get()
// because dump() would keep its quotes; any other kind, null included, gives an empty string.
std::string idText(const engine::Json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number()) return id.dump();
    return "";
}
} // namespace

std::shared_ptr<ChangeInfo> ChangeInfo::create() {
    return std::make_shared<ChangeInfo>();
}

engine::NodePtr ChangeInfo::initUI() {
    auto ownLayer = engine::Layer::create();
    engine::ui::WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::CHANGEINFO);
    if (!root) root = engine::ui::Widget::create();
    ownLayer->addChild(root);
    layer = ownLayer;
    widget_info = root;

    const UserData& user = UserData::getInstance();
    findWidget<Text>(root, "name", kFile)->setString(user.getUserName());
    findWidget<Text>(root, "dengji", kFile)->setString(std::to_string(user.getUserLevel()));
    findWidget<Text>(root, "dengji_2", kFile)->setString(std::to_string(user.getHeroMaxLevel()));
    findWidget<Text>(root, "zhaohao_number", kFile)->setString(idText(user.getUserId()));
    findWidget<Text>(root, "zhenyingmingzi", kFile)->setString("暂无");
    findWidget<Text>(root, "ID_shu", kFile)->setString("暂无");
    findWidget<Text>(root, "jingyan_zuo", kFile)->setString("0");
    findWidget<Text>(root, "jingyan_you", kFile)->setString("0");
    btnHandleInfo(root, ownLayer);
    // The members are weak, so the returned pointer is what keeps the layer alive until the caller
    // adds it to a parent.
    return ownLayer;
}

void ChangeInfo::btnHandleInfo(const engine::ui::WidgetPtr& root, const engine::NodePtr& ownLayer) {
    // Wraps an action so that it runs on release only, after the click sound; press, move and
    // cancel do nothing.
    auto onRelease = [](std::function<void()> act) {
        return [act = std::move(act)](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            act();
        };
    };
    for (const char* name : {"update_name", "update_head", "update_head_frame", "sign_out_camp"})
        findWidget<engine::ui::Button>(root, name, kFile)->addTouchEventListener(onRelease([] {
            if (g_dialogtip) g_dialogtip->setShow(kNotOpen);
        }));
    // The buttons sit inside this layer. Holding it strongly in their handlers would form a cycle
    // and keep it alive after closing.
    std::weak_ptr<engine::Node> weakLayer = ownLayer;
    findWidget<engine::ui::Button>(root, "sweep_close", kFile)->addTouchEventListener(onRelease([weakLayer] {
        removeUILayer(weakLayer.lock());
    }));
    findWidget<engine::ui::Button>(root, "system_settings", kFile)->addTouchEventListener(onRelease([weakLayer] {
        engine::NodePtr host = weakLayer.lock();
        if (!host) return;
        auto options = Options::create();
        engine::NodePtr settings = options->initUI();
        // The same order as in showChangeInfo, with this popup's layer as the parent instead of
        // the scene.
        host->addChild(settings, g_enum_n_global_order_value::LAYER);
        setLayerScaleTo(*options);
        closeLayer(*options, settings);
    }));
}

std::string ChangeInfo::getPanelName() {
    return kPanel;
}

// More than a getter: besides naming the backdrop it makes the panel touchable. Once the widget is
// gone, only the name is returned.
std::string ChangeInfo::getClosePanelName() {
    if (auto root = widget_info.lock()) findWidget(root, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}

void showChangeInfo(engine::Node* parent) {
    // Without a parent and without a running scene nothing is built.
    if (!parent) parent = engine::Director::getInstance().getRunningScene();
    if (!parent) return;
    auto popup = ChangeInfo::create();
    engine::NodePtr layer = popup->initUI();
    parent->addChild(layer, g_enum_n_global_order_value::LAYER);
    setLayerScaleTo(*popup);
    closeLayer(*popup, layer);
}
