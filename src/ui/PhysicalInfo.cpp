/*
 * Builds the stamina countdown and keeps its text current. initUI places a repeating function on
 * the layer that rewrites the label from getStaminaTimeText, so the count needs no call from
 * outside; timeInfo does the same write on demand.
 */
#include "ui/PhysicalInfo.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerUserData.h"
#include "util/ValueFunctions.h"

namespace {
constexpr const char* kFile = "tili_info.json";
constexpr const char* kPanel = "tili_info";
constexpr const char* kTime = "tilizhi";
constexpr const char* kSchedule = "physical_info_time";
constexpr const char* kFull = "00:00:00";

void writeTime(engine::ui::Text& label) {
    // Without player data the label keeps its last text instead of turning blank.
    if (!g_manageruserdata) return;
    label.setString(getStaminaTimeText());
}
} // namespace

std::string getStaminaTimeText() {
    if (!g_manageruserdata) return "";
    const UserData& player = g_manageruserdata->getUserData();
    // Stamina may stand above the cap: 130 of 120 reads as full, just like 120 of 120.
    if (player.getUserStamina() >= player.getUserStaminaMax()) return kFull;
    const HoursMinuteSecond t = getTimeStringWithHoursMinuteSecond(g_manageruserdata->getStaminaLeftTime());
    return t.hours + ":" + t.minutes + ":" + t.seconds;
}

std::shared_ptr<PhysicalInfo> PhysicalInfo::create() {
    return std::make_shared<PhysicalInfo>();
}

engine::NodePtr PhysicalInfo::initUI() {
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::PHYSICAL_INFO);
    if (!widget_info) widget_info = engine::ui::Widget::create();
    engine::ui::findWidget<engine::ui::ImageView>(widget_info, kPanel, kFile)->setScale9Enabled(true);
    layer->addChild(widget_info);
    // The schedule holds the label weakly: it lives and dies with the layer, not with this object.
    std::weak_ptr<engine::ui::Text> weakTime = engine::ui::findWidget<engine::ui::Text>(widget_info, kTime, kFile);
    auto tick = [weakTime](float) {
        if (auto label = weakTime.lock()) writeTime(*label);
    };
    // Runs once by hand, so the label is right before the first scheduled call.
    tick(0);
    layer->schedule(tick, 0.0f, kSchedule);
    return layer;
}

void PhysicalInfo::init() {
    // The returned pointer is dropped, but the layer member still holds the tree while this object
    // lives.
    initUI();
}

void PhysicalInfo::timeInfo() {
    if (!widget_info) return;
    writeTime(*engine::ui::findWidget<engine::ui::Text>(widget_info, kTime, kFile));
}
