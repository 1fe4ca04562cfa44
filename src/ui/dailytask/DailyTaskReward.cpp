/*
 * Builds the popup that lists a claimed record's rewards and runs the grant in the same call. Both
 * showGoodsInfo forms store the record, set s_info, let build make a fresh layer and then hand
 * that layer to the matching manager through receiveAwards. The caller adds the returned layer to
 * a scene, and the confirm button later removes it.
 */
#include "ui/dailytask/DailyTaskReward.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "base/BaseGood.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerTask.h"
#include "ui/dailytask/RewardSlot.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;

constexpr const char* kFile = "daily_activities_3.json";
constexpr const char* kPanel = "gold_coin_bj";
constexpr const char* kBackdrop = "Panel_6";
constexpr int kTitleLabels = 5;
} // namespace

std::shared_ptr<DailyTaskReward> DailyTaskReward::create() {
    return std::make_shared<DailyTaskReward>();
}

// Each call with a record runs the grant, so call it once for one accepted claim. A null record
// returns before build, so nothing is granted and an earlier layer stays in the member.
engine::NodePtr DailyTaskReward::showGoodsInfo(const BaseTaskPtr& record) {
    task = record;
    // build reads s_info to decide whether stamina is listed, so it is set first; a leftover
    // achievement mark would hide a task's stamina.
    s_info.clear();
    if (!record) return nullptr;
    build(record->s_title, record->n_reward_stamina, record->n_reward_exp, record->n_reward_money, record->t_basegood,
          record->n_reward_gold);
    receiveAwards(record, layer.get());
    return layer;
}

engine::NodePtr DailyTaskReward::showGoodsInfo(const BaseAchievementPtr& record) {
    achievement = record;
    s_info = kRewardInfoAchievement;
    if (!record) return nullptr;
    build(record->s_title, 0, record->n_reward_exp, record->n_reward_money, record->t_basegood, record->n_reward_gold);
    receiveAwards(record, layer.get());
    return layer;
}

void DailyTaskReward::receiveAwards(const BaseTaskPtr& record, engine::Node* parent) {
    if (g_managertask) g_managertask->receiveAwards(record, parent);
}

void DailyTaskReward::receiveAwards(const BaseAchievementPtr& record, engine::Node* parent) {
    if (g_managerachievement) g_managerachievement->receiveAwards(record, parent);
}

void DailyTaskReward::build(const std::string& name, long long stamina, long long exp, long long money,
                            const std::vector<std::shared_ptr<BaseGood>>& goods, long long gold) {
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::DAILY_GOODS);
    // An empty widget takes the place of a layout that did not load, so the layer is still
    // returned and the grant still follows.
    if (!widget_info) widget_info = engine::ui::Widget::create();
    layer->addChild(widget_info);

    for (int n = 1; n <= kTitleLabels; ++n)
        findWidget<Text>(widget_info, "to_complete_the_task_" + std::to_string(n), kFile)->setString("完成" + name);

    // The order of these pushes fixes the slot numbers, and a zero reward takes no slot. With 50
    // exp, no money, one good of quantity 2 and 100 gold, exp lands in reward_1, the good in
    // reward_2 and gold in reward_3.
    std::vector<RewardSlotItem> items;
    if (s_info != kRewardInfoAchievement && stamina > 0) items.push_back({kRewardPictureStamina, stamina, nullptr});
    if (exp > 0) items.push_back({kRewardPictureExp, exp, nullptr});
    if (money > 0) items.push_back({kRewardPictureMoney, money, nullptr});
    for (const auto& good : goods)
        if (good && good->getHoldNumber() > 0) items.push_back({"", good->getHoldNumber(), good});
    if (gold > 0) items.push_back({kRewardPictureGold, gold, nullptr});

    int n = 0;
    for (const RewardSlotItem& item : items) {
        // The number advances before the lookup, so a slot the layout lacks uses up its number and
        // later rewards keep theirs.
        const std::string slotName = "reward_" + std::to_string(++n);
        engine::ui::WidgetPtr slot = engine::ui::Helper::seekWidgetByName(widget_info, slotName);
        if (!slot) {
            engine::debugLog("%s: no reward slot %d; the reward is granted but not listed", kFile, n);
            continue;
        }
        slot->setVisible(true);
        findWidget<Text>(slot, "reward_number_" + std::to_string(n), kFile)->setString(std::to_string(item.amount));
        auto picture = findWidget<engine::ui::ImageView>(slot, "reward_picture_" + std::to_string(n), kFile);
        if (item.good) {
            picture->setVisible(false);
            GoodsIconHandle(item.good, findWidget(slot, "reward_picture_" + std::to_string(n) + "_big", kFile).get(),
                            std::nullopt, layer.get());
        } else {
            picture->loadTexture(item.picture);
        }
    }

    // The layer owns the button and so this listener; a strong pointer here would close a cycle
    // and keep the layer alive after its removal.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "sure_up", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            removeUILayer(weakLayer.lock());
        });
}

std::string DailyTaskReward::getPanelName() {
    return kPanel;
}

std::string DailyTaskReward::getClosePanelName() {
    // The panel can be prepared only once build has made the widget; before that the call just
    // returns the name.
    if (widget_info) findWidget(widget_info, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
