/*
 * Lists the daily tasks, finished ones first, and lets the player claim a finished task or go to
 * the screen of an open one. init builds the scene once, while flushListView rebuilds the rows
 * from the task manager and runs again after a claim. claim sends the task's id to the server and
 * changes local state only when the reply is good. That reply can arrive after the screen or the
 * row is gone, so the callbacks hold both weakly and check them first.
 */
#include "ui/dailytask/DailyTask.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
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
#include "manager/ManagerTask.h"
#include "ui/ScreenScene.h"
#include "ui/TopInfo.h"
#include "ui/dailytask/DailyTaskReward.h"
#include "ui/dailytask/RewardSlot.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;

constexpr const char* kFile = "daily_activities.json";
constexpr const char* kRowFile = "daily_activities_1.json";
constexpr const char* kRowTemplate = "daily_activities_tiao_bj";
constexpr float kRowMargin = 20;
// A row's rewards fill slots 1 and up; one or two of them take the second arrangement, slots 5 and 6.
constexpr int kSecondArrangement = 4;

VELMORA_REGISTER_SCREEN(g_enum_scene_id::DAILYTASK_SCENE, &DailyTask::makeScreen);
} // namespace

std::shared_ptr<DailyTask> DailyTask::create() {
    auto screen = std::make_shared<DailyTask>();
    // init runs after make_shared because the row listeners made in it take weak_from_this, which
    // would be empty inside a constructor.
    screen->init();
    return screen;
}

ScreenResult DailyTask::makeScreen(const SceneValue&) {
    auto screen = create();
    return {screen->getScene(), screen};
}

void DailyTask::init() {
    auto s = ScreenScene::create();
    scene = s;
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::DAILY_CENTER);
    if (!widget) widget = Widget::create();
    scene->addChild(widget);
    findWidget<engine::ui::ListView>(widget, "ListView_21", kFile)->setItemsMargin(kRowMargin);
    flushListView();
    LoadgameUI::getInstance().addTopInfo(scene.get(), g_enum_n_top_info_type::DAILYTASK_AND_GOLD);
    LoadgameUI::getInstance().addBottomMenu(scene.get(), "btnTask");
}

// The exit handler is attached here and not in init, so it is set whenever the scene is handed
// out. It holds the screen weakly, since the screen owns the scene that keeps the handler.
engine::ScenePtr DailyTask::getScene() {
    if (auto s = std::dynamic_pointer_cast<ScreenScene>(scene)) {
        std::weak_ptr<DailyTask> weak = weak_from_this();
        s->setExitHandler([weak] {
            if (auto self = weak.lock()) self->onExit();
        });
    }
    return scene;
}

void DailyTask::onExit() {
    setClearAllCache();
}

void DailyTask::flushListView() {
    auto list = findWidget<engine::ui::ListView>(widget, "ListView_21", kFile);
    // The old rows go before the template is loaded, so a failed load leaves an empty list and no
    // outdated rows. Rows are never updated in place; their listeners go with them.
    list->removeAllItems();
    engine::ui::WidgetPtr rows = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::DAILY_INFO);
    if (!rows) return;
    engine::ui::WidgetPtr rowTemplate = findWidget(rows, kRowTemplate, kRowFile);
    rowTemplate->setVisible(false);

    // Splitting into two lists keeps the manager's order within each group, which sorting by the
    // flag alone would not promise.
    std::vector<BaseTaskPtr> finished, others;
    if (g_managertask)
        for (const BaseTaskPtr& task : g_managertask->getDisplyBasetask())
            (task->b_finish ? finished : others).push_back(task);
    for (const auto* group : {&finished, &others})
        for (const BaseTaskPtr& task : *group) {
            engine::ui::WidgetPtr row = rowTemplate->clone();
            row->setVisible(true);
            list->pushBackCustomItem(row);
            btnHandleItemTouch(row, task);
        }
}

// Fills one cloned row with its texts, icon and rewards, then wires two touches: the row itself
// claims the reward, and its go_to button leads to the task.
void DailyTask::btnHandleItemTouch(const engine::ui::WidgetPtr& row, const BaseTaskPtr& task) {
    findWidget<Text>(row, "the_task_name", kRowFile)->setString(task->s_title);
    findWidget<Text>(row, "mission_description", kRowFile)->setString(task->s_desc);
    findWidget<Text>(row, "brackets_number", kRowFile)->setString(std::to_string(task->n_finish_count));
    findWidget<Text>(row, "brackets_number_1", kRowFile)->setString(std::to_string(task->n_finish_need_length));
    auto icon = findWidget<engine::ui::ImageView>(row, "daily_activities_icon", kRowFile);
    if (task->s_icon_name.empty())
        icon->setVisible(false);
    else
        icon->loadTexture(getResPathStringTaskIcon(task->s_icon_name));

    // The order of these steps decides the slots: stamina, experience, money, goods, then gold. An
    // amount of 0 takes no slot, so the later rewards move up.
    std::vector<RewardSlotItem> items;
    if (task->n_reward_stamina > 0) items.push_back({kRewardPictureStamina, task->n_reward_stamina, nullptr});
    if (task->n_reward_exp > 0) items.push_back({kRewardPictureExp, task->n_reward_exp, nullptr});
    if (task->n_reward_money > 0) items.push_back({kRewardPictureMoney, task->n_reward_money, nullptr});
    for (const auto& good : task->t_basegood)
        if (good) items.push_back({"", good->getHoldNumber(), good});
    if (task->n_reward_gold > 0) items.push_back({kRewardPictureGold, task->n_reward_gold, nullptr});
    // With experience and gold only, there are two items and the offset is 4, so they land in
    // slots 5 and 6. With three items the offset is 0 and they take slots 1 to 3.
    const int offset = items.size() <= 2 ? kSecondArrangement : 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        fillRowRewardSlot(row, int(i) + 1 + offset, items[i], kRowFile, scene.get());

    auto progress = findWidget(row, "the_number_of_times", kRowFile);
    auto goTo = findWidget<engine::ui::Button>(row, "go_to", kRowFile);
    auto untime = findWidget<Text>(row, "untime", kRowFile);
    // A FOOD task has no counter and no button to go anywhere; the untime text takes their place.
    if (task->n_type == g_enum_n_task_type::FOOD) {
        progress->setVisible(false);
        goTo->setVisible(false);
        untime->setVisible(true);
    }
    // This has to follow the FOOD case, because a finished FOOD task must have its untime text
    // hidden again.
    if (task->b_finish) {
        findWidget(row, "daily_activities_tiao_bj_1", kRowFile)->setVisible(true);
        progress->setVisible(false);
        goTo->setVisible(false);
        untime->setVisible(false);
    }

    std::weak_ptr<DailyTask> weak = weak_from_this();
    // The listener is set on unfinished rows too; claim answers those with a tip. The task is
    // captured by shared pointer, so it stays valid after the manager removes it.
    row->addTouchEventListener([weak, task](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        // The rest period starts before claim runs. The other way round, it would undo the reset
        // that claim makes at once for an unfinished task.
        setButtonTouchTime(sender);
        if (auto self = weak.lock()) self->claim(sender, task);
    });
    goTo->addTouchEventListener([task](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        if (g_managertask) g_managertask->gotoUI(task);
        // Not reset here: while an activity's answer is pending the button rests for the guard's period.
        setButtonTouchTime(sender);
    });
}

void DailyTask::claim(Widget* row, const BaseTaskPtr& task) {
    // No request goes out for an unfinished task or one marked as over, and the row can be pressed
    // again right away.
    if (!task->b_finish || task->b_over) {
        if (g_dialogtip) g_dialogtip->setShow("任务尚未完成", false);
        resetButtonTouchTime(row);
        return;
    }
    std::weak_ptr<DailyTask> weak = weak_from_this();
    // The row needs its own weak pointer: flushListView removes it from the list on success, so it
    // may be gone by the time its rest is to be reset.
    std::weak_ptr<Widget> weakRow = std::static_pointer_cast<Widget>(row->shared_from_this());
    sendHttpJson(g_enum_http_api_id::GET_DAILY_AWARD, engine::Json{{"taskId", task->getId()}},
                 [weak, weakRow, task](bool ok, const engine::Json& reply) {
                     // On failure the task and the list stay as they were, so the same claim can
                     // be tried again. A reply without "msg" passes an empty value to the tip.
                     if (!ok) {
                         setHttpTip(reply.contains("msg") ? reply["msg"] : engine::Json());
                         if (auto r = weakRow.lock()) resetButtonTouchTime(r.get());
                         return;
                     }
                     // The grant belongs to the accepted claim; the popup and the list to the screen, if it stands.
                     std::shared_ptr<DailyTask> self = weak.lock();
                     if (self) {
                         auto popup = DailyTaskReward::create();
                         engine::NodePtr layer = popup->showGoodsInfo(task);
                         self->scene->addChild(layer, g_enum_n_global_order_value::LAYER);
                         if (g_managertask) {
                             g_managertask->nextStepTask(task);
                             g_managertask->removeBasetaskById(task->getId());
                         }
                         // The list is rebuilt only after the manager has dropped the task;
                         // earlier, the claimed row would come back.
                         self->flushListView();
                         setLayerScaleTo(*popup);
                         closeLayer(*popup, layer);
                     } else {
                         // With the screen gone there is nothing to show a pop-up on, so the
                         // awards are received directly. The manager's two steps are the same as
                         // above and in the same order.
                         DailyTaskReward::receiveAwards(task, nullptr);
                         if (g_managertask) {
                             g_managertask->nextStepTask(task);
                             g_managertask->removeBasetaskById(task->getId());
                         }
                     }
                     // The bottom menu is refreshed after either branch, as it does not depend on
                     // this screen still standing.
                     LoadgameUI::getInstance().flushBottomMenu();
                     if (auto r = weakRow.lock()) resetButtonTouchTime(r.get());
                 });
}
