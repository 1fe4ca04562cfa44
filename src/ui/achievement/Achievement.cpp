/*
 * Turns the achievement store's records into list rows and carries a claim from the tap to the
 * rebuilt list. The factory creates the screen, init loads the layout and fills the list, and each
 * row gets its own listeners. A tap on a finished row sends the claim; the accepted reply changes
 * the store first and the rows are then built anew from it. Listeners and replies hold the screen
 * weakly but the record strongly, so a claim can be settled after the screen has gone.
 */
#include "ui/achievement/Achievement.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerWeapon.h"
#include "ui/ScreenScene.h"
#include "ui/TopInfo.h"
#include "ui/dailytask/DailyTaskReward.h"
#include "ui/dailytask/RewardSlot.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
namespace kind = g_enum_n_achievement_type;

constexpr const char* kFile = "achievement.json";
constexpr const char* kRowFile = "achievement_1.json";
constexpr const char* kRowTemplate = "daily_activities_tiao_bj";
constexpr const char* kIconFrame = "res/icons/gradeBack/avatar_frame_1.png";
constexpr float kRowMargin = 15;
constexpr int kRowSlots = 2;
constexpr float kNarrowIconScale = 0.9f;

VELMORA_REGISTER_SCREEN(g_enum_scene_id::ACHIEVEMENT_SCENE, &Achievement::makeScreen);
} // namespace

// The claimed record is still in the store while its successor is opened, and is removed last. A
// reply with achievement_id 12 and completeNum 3 calls nextStepAchievement with 12 and 3; absent
// fields are passed as 0. The caller's pointer keeps the record valid after the removal.
void applyAchievementClaim(const BaseAchievementPtr& record, const engine::Json& reply) {
    if (!g_managerachievement) return;
    g_managerachievement->nextStepAchievement(record, initJsonField<int>(reply, "achievement_id", 0),
                                              initJsonField<long long>(reply, "completeNum", 0));
    g_managerachievement->removeBaseAchievementById(record->getId());
}

std::shared_ptr<Achievement> Achievement::create() {
    // init must run after make_shared, not in a constructor: the rows it builds take
    // weak_from_this, which is empty until a shared pointer owns the object.
    auto screen = std::make_shared<Achievement>();
    screen->init();
    return screen;
}

ScreenResult Achievement::makeScreen(const SceneValue&) {
    auto screen = create();
    // The screen is returned beside its scene because the handlers hold it only weakly. If nobody
    // kept it, taps on rows would find no screen and claim nothing.
    return {screen->getScene(), screen};
}

void Achievement::init() {
    scene = ScreenScene::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::ACHIEVEMENT_CENTER);
    // An empty widget stands in for a layout that fails to load, so the scene still gets its
    // child.
    if (!widget) widget = Widget::create();
    scene->addChild(widget);
    findWidget<engine::ui::ListView>(widget, "ListView_21", kFile)->setItemsMargin(kRowMargin);
    flushListView();
    LoadgameUI::getInstance().addTopInfo(scene.get(), g_enum_n_top_info_type::ACHIEVEMENT_AND_GOLD);
    LoadgameUI::getInstance().addBottomMenu(scene.get(), "btnAchievement");
}

engine::ScenePtr Achievement::getScene() {
    if (auto s = std::dynamic_pointer_cast<ScreenScene>(scene)) {
        // The screen owns the scene, so a strong pointer in the scene's exit handler would close a
        // cycle and neither would be freed.
        std::weak_ptr<Achievement> weak = weak_from_this();
        s->setExitHandler([weak] {
            if (auto self = weak.lock()) self->onExit();
        });
    }
    return scene;
}

void Achievement::onExit() {
    setClearAllCache();
}

void Achievement::flushListView() {
    auto list = findWidget<engine::ui::ListView>(widget, "ListView_21", kFile);
    // The old rows go before the row layout is loaded; if that load fails, the list stays empty.
    list->removeAllItems();
    engine::ui::WidgetPtr rows = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::ACHIEVEMENT_INGO);
    if (!rows) return;
    engine::ui::WidgetPtr rowTemplate = findWidget(rows, kRowTemplate, kRowFile);
    rowTemplate->setVisible(false);

    // Each group keeps the store's order: open A, finished B, open C, finished D are listed as B,
    // D, A, C.
    std::vector<BaseAchievementPtr> finished, others;
    if (g_managerachievement)
        for (const BaseAchievementPtr& record : g_managerachievement->getDisplyBaseAchievement())
            (record->b_finish ? finished : others).push_back(record);
    for (const auto* group : {&finished, &others})
        for (const BaseAchievementPtr& record : *group) {
            // Each record gets its own copy of the hidden template, so the copy has to be made
            // visible.
            engine::ui::WidgetPtr row = rowTemplate->clone();
            row->setVisible(true);
            list->pushBackCustomItem(row);
            btnHandleItemTouch(row, record);
        }
}

void Achievement::btnHandleItemTouch(const engine::ui::WidgetPtr& row, const BaseAchievementPtr& record) {
    findWidget<Text>(row, "the_task_name", kRowFile)->setString(record->s_title);
    findWidget<Text>(row, "mission_description", kRowFile)->setString(record->s_desc);
    auto progressText = findWidget<Text>(row, "brackets_number", kRowFile);
    // A first value from the record; level and hero-count goals overwrite it further down.
    progressText->setString(std::to_string(record->n_finish_count));
    findWidget<Text>(row, "brackets_number_1", kRowFile)->setString(std::to_string(record->n_finish_need_length));
    findWidget<engine::ui::ImageView>(row, "Image_33", kRowFile)->loadTexture(kIconFrame);
    auto icon = findWidget<engine::ui::ImageView>(row, "daily_activities_icon", kRowFile);
    if (record->s_icon_name.empty()) {
        icon->setVisible(false);
    } else {
        icon->loadTexture(getResPathStringGoodsIconType(record->s_icon_name));
        if (record->isNarrow) icon->setScale(kNarrowIconScale);
    }

    // At most two slots: experience, premium currency, the goods, gold, while a slot is left.
    int next = 1;
    auto place = [&](const RewardSlotItem& item, int slot) {
        fillRowRewardSlot(row, slot, item, kRowFile, scene.get());
    };
    // next is the first free slot and moves on only when something is placed. With both experience
    // and premium currency it reaches 3, so goods and gold are left out.
    if (record->n_reward_exp > 0 && next <= kRowSlots) place({kRewardPictureAchievementExp, record->n_reward_exp, nullptr}, next++);
    if (record->n_reward_money > 0 && next <= kRowSlots) place({kRewardPictureMoney, record->n_reward_money, nullptr}, next++);
    // The test is made once, before the loop, so the slot number is capped inside it: with slot 1
    // still free, three goods are placed in slots 1, 2 and 2. Null goods use no slot.
    if (next <= kRowSlots)
        for (const auto& good : record->t_basegood)
            if (good) place({"", good->getHoldNumber(), good}, std::min(next++, kRowSlots));
    if (record->n_reward_gold > 0 && next <= kRowSlots) place({kRewardPictureGold, record->n_reward_gold, nullptr}, next++);

    auto progress = findWidget(row, "the_number_of_times", kRowFile);
    auto bar = findWidget(row, "Image_32", kRowFile);
    auto goTo = findWidget<engine::ui::Button>(row, "go_to", kRowFile);
    // Comes before the type switch, whose cases hide widgets or change text but show nothing, so a
    // finished row keeps its progress and go-to button hidden.
    if (record->b_finish) {
        findWidget(row, "daily_activities_tiao_bj_1", kRowFile)->setVisible(true);
        progress->setVisible(false);
        goTo->setVisible(false);
    }
    switch (record->n_type) {
    case kind::LEVEL:
        goTo->setVisible(false);
        // The live level replaces the stored count: at level 25 with a goal of 30, the two numbers
        // read 25 and 30.
        progressText->setString(std::to_string(UserData::getInstance().getUserLevel()));
        break;
    case kind::COUNTNUM:
        goTo->setVisible(false);
        progressText->setString(std::to_string(g_managerweapon ? g_managerweapon->getHoldGeneralsNum() : 0));
        break;
    case kind::NORMAL:
    case kind::ELITE:
        progress->setVisible(false);
        bar->setVisible(false);
        break;
    default:
        break;
    }

    // The screen's widget tree owns the row and its listener, so a strong pointer to the screen
    // would be a cycle. The record is held strongly because a rebuild or a claim may drop it from
    // the store.
    std::weak_ptr<Achievement> weak = weak_from_this();
    row->addTouchEventListener([weak, record](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        // Must precede claim, which resets this time for an unfinished goal; set afterwards, it
        // would undo that reset.
        setButtonTouchTime(sender);
        if (auto self = weak.lock()) self->claim(sender, record);
    });
    goTo->addTouchEventListener([record](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        // Needs only the record, so this button does not depend on the screen object.
        if (g_managerachievement) g_managerachievement->gotoUI(record);
        setButtonTouchTime(sender);
    });
}

void Achievement::claim(Widget* row, const BaseAchievementPtr& record) {
    if (!record->b_finish) {
        if (g_dialogtip) g_dialogtip->setShow("成就尚未完成", false);
        resetButtonTouchTime(row);
        return;
    }
    std::weak_ptr<Achievement> weak = weak_from_this();
    // The list may be rebuilt before the reply comes, so the row is held weakly and looked up
    // again each time.
    std::weak_ptr<Widget> weakRow = std::static_pointer_cast<Widget>(row->shared_from_this());
    sendHttpJson(g_enum_http_api_id::ACHIEVEMENT_AWARD, engine::Json{{"id", record->getId()}},
                 [weak, weakRow, record](bool ok, const engine::Json& reply) {
                     // A refusal leaves the store untouched, so the same record can be claimed
                     // again. The tip gets the server's msg, or a null value when there is none.
                     if (!ok) {
                         setHttpTip(reply.contains("msg") ? reply["msg"] : engine::Json());
                         if (auto r = weakRow.lock()) resetButtonTouchTime(r.get());
                         return;
                     }
                     if (std::shared_ptr<Achievement> self = weak.lock()) {
                         auto popup = DailyTaskReward::create();
                         engine::NodePtr layer = popup->showGoodsInfo(record);
                         self->scene->addChild(layer, g_enum_n_global_order_value::LAYER);
                         // Follows the popup, which is filled from the record, and precedes the
                         // list refresh, which would otherwise show the claimed row again.
                         applyAchievementClaim(record, reply);
                         self->flushListView();
                         setLayerScaleTo(*popup);
                         closeLayer(*popup, layer);
                     } else {
                         // With no screen there is no popup to show, so the awards are received
                         // directly and the store is updated in the same way.
                         DailyTaskReward::receiveAwards(record, nullptr);
                         applyAchievementClaim(record, reply);
                     }
                     LoadgameUI::getInstance().flushBottomMenu();
                     // After a rebuild the tapped row may already be gone; then there is no touch
                     // time to reset.
                     if (auto r = weakRow.lock()) resetButtonTouchTime(r.get());
                 });
}
