// Arbitrary login and heartbeat replies through the reward stores: the task,
// achievement and mail stores' initData, then a run of store operations drawn
// from the input's own bytes: the per-frame update on a fake clock that moves,
// the counters of every kind (and some that are none), the lists the screens
// ask for, the badges, the chain steps, the mail order and removals. The same
// reply also stands for the claim replies: an achievement claim's next link and
// a redeem code's award, granted and laid out as a grid; the cash-cow counters
// and a cash-cow reply applied under a shown popup, a stamina purchase's reply,
// and a sign-in claim's award granted. The same reply is also a gold-store list:
// read, drawn as the panel, redrawn, an offer marked bought, its purchase
// popup filled and its purchase applied; and a draw's reply, applied for each
// chest and count and revealed headless in a draw popup. Nothing may crash and
// no sanitizer may speak.
//
// A store that reads a reply section of its own adds it to kSections and its
// operations to runOperation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "GameMain.h"
#include "UserData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/achievement/Achievement.h"
#include "ui/email/MailContent.h"
#include "ui/exchangecode/ExchangeGoods.h"
#include "ui/home/MidasTouch.h"
#include "ui/home/SignIn.h"
#include "ui/mall/GoldStore.h"
#include "ui/mall/LuckDrawLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "manager/ManagerMidasTouch.h"

namespace {
// Every section the stores read.
constexpr const char* kSections[] = {"taskInfo", "achievementInfo", "noticeInfo", "emailInfo", "award",
                                     "cashCowInfo", "info", "gold", "money", "availableCount", "new_stamina",
                                     "new_money", "ret_award", "new_hero", "props", "awards", "new_heros",
                                     "gold_one_count"};
std::shared_ptr<engine::FakeClock> g_clock;

// The input's bytes after the reply's text drive the operations; they run out to zeros.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int next() { return at < size ? data[at++] : 0; }
};

void runOperation(Bytes& in, const engine::Json& reply) {
    ManagerTask& tasks = ManagerTask::getInstance();
    ManagerAchievement& achievements = ManagerAchievement::getInstance();
    const int op = in.next() % 20;
    const int kind = in.next() % 14 - 2;
    const int count = in.next() - 100;
    switch (op) {
    case 0:
        g_clock->advance(in.next() * 7);
        tasks.update();
        break;
    case 1:
        tasks.addTaskValueByType(kind, count);
        break;
    case 2:
        achievements.addAchievementValueByType(kind, count, in.next() % 13);
        break;
    case 3:
        for (const BaseTaskPtr& t : tasks.getDisplyBasetask())
            if (tasks.isFinish(t)) {
                tasks.nextStepTask(t);
                tasks.removeBasetaskById(t->getId());
            }
        break;
    case 4:
        for (const BaseAchievementPtr& a : achievements.getDisplyBaseAchievement())
            if (achievements.isFinish(a)) {
                achievements.nextStepAchievement(a, a->getId() + kind, count);
                achievements.removeBaseAchievementById(a->getId());
            }
        break;
    case 5:
        (void)tasks.isFinish();
        (void)achievements.isFinish();
        break;
    case 6:
        UserData::getInstance().setUserLevel(in.next() % 72);
        UserData::getInstance().setTopBattleId(10000 + in.next() * 100);
        achievements.update();
        break;
    case 7:
        if (BaseTaskPtr t = tasks.getBasetaskByType(kind)) tasks.addTaskValueByBasetask(t, count);
        break;
    case 8:
        if (BaseAchievementPtr a = achievements.getBaseAchievementkByType(kind))
            achievements.addAchievementValueByBasetask(a, count);
        break;
    case 10: {
        ManagerMail& mail = ManagerMail::getInstance();
        auto& mails = in.next() % 2 ? mail.getMailList() : mail.getNoticeList();
        (void)mail.getNoOpenNumber();
        if (!mails.empty()) mail.remove(mails[std::size_t(in.next()) % mails.size()]);
        break;
    }
    case 11:
        for (const BaseAchievementPtr& a : achievements.getDisplyBaseAchievement())
            if (achievements.isFinish(a)) {
                applyAchievementClaim(a, reply);
                break;
            }
        break;
    case 12:
        (void)ExchangeGoods::create()->initUI(reply);
        break;
    case 13:
        for (const auto& m : ManagerMail::getInstance().getMailList())
            (void)getMailSendTimeText(*m);
        break;
    case 14:
        ManagerMidasTouch::getInstance().initData(reply);
        break;
    case 15: {
        auto popup = MidasTouch::create();
        engine::NodePtr layer = popup->showInfo(nullptr);
        auto stage = engine::Node::create();
        stage->addChild(layer);
        MidasTouch::applyCashCowReply(reply, popup);
        break;
    }
    case 16:
        applyStaminaPurchase(reply, count);
        break;
    case 17:
        (void)SignIn::grant(reply);
        break;
    case 18:
        (void)LuckDrawLayer::applyDrawReply(reply, kind % 2 ? LuckDrawLayer::kWooden : LuckDrawLayer::kGolden,
                                            count % 2 ? 1 : 10, count % 3 == 0);
        break;
    case 19: {
        // The reveal of the reply in a popup on the running scene, played through.
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene) break;
        auto popup = LuckDrawLayer::create();
        engine::NodePtr layer =
            popup->showGoodsInfo(nullptr, kind % 2 ? LuckDrawLayer::kWooden : LuckDrawLayer::kGolden, count % 2 ? 1 : 10);
        scene->addChild(layer);
        popup->onDrawReply(true, reply);
        for (int frame = 0; frame < 16; ++frame)
            engine::Director::getInstance().mainLoop(0.25f);
        layer->removeFromParent();
        break;
    }
    default:
        tasks.update();
        break;
    }
}
// The reply as a gold-store list, drawn on a stage as the mall shows it, then redrawn, marked and bought from
// by the input's bytes.
void runGoldStore(Bytes& in, const engine::Json& reply) {
    const GoldStoreList list = GoldStoreList::read(reply);
    auto store = GoldStore::create();
    auto stage = engine::Node::create();
    stage->addChild(store->initUI(reply), 100);
    UserData::getInstance().setUserGold(in.next() * 1000);
    UserData::getInstance().setUserRmb(in.next() * 10);
    store->updateInfo(list, in.next() % 2 == 0, in.next() % 2 == 0);
    const std::size_t n = list.offers.size();
    store->markBought(n ? std::size_t(in.next()) % (n + 2) : 0);
    if (n == 0) return;
    const GoldStoreOffer& o = list.offers[std::size_t(in.next()) % n];
    GoldStoreLayer* popup = GoldStoreLayer::create();
    engine::NodePtr shown = popup->showInfo(ManagerGood::getInstance().createBaseGoodById(o.propId), o.nums, o.price,
                                            o.moneyType, store, [store] { store->markBought(1); });
    store->getLayer()->addChild(shown, 100);
    GoldStoreLayer::applyPurchase(std::static_pointer_cast<GoldStoreLayer>(shown), o.propId, o.nums, o.price,
                                  o.moneyType);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(g_clock);
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    ManagerWeapon::getInstance();
    return 0;
}

// Input: JSON text, a NUL byte, then the operations' bytes. An object is the reply; any other value
// (or text that is not JSON) stands in every section.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    const std::string text(reinterpret_cast<const char*>(data), split);
    Bytes ops{data + split, size - split};
    if (ops.size > 0) ops.at = 1;

    std::optional<engine::Json> parsed = engine::parseJson(text);
    engine::Json reply;
    if (parsed && parsed->is_object()) {
        reply = std::move(*parsed);
    } else {
        const engine::Json value = parsed ? std::move(*parsed) : engine::Json(text);
        reply = engine::Json::object();
        for (const char* section : kSections)
            reply[section] = value;
    }

    // The login hands the reply to the stores; a heartbeat hands it to the mail and task stores again.
    ManagerTask::getInstance().initData(reply);
    ManagerMail::getInstance().initData(reply);
    ManagerAchievement::getInstance().initData(reply);
    for (int i = 0; i < 64 && (ops.at < ops.size || i < 4); ++i)
        runOperation(ops, reply);
    ManagerMail::getInstance().initData(reply);
    ManagerTask::getInstance().initData(reply);
    for (int i = 0; i < 16; ++i)
        runOperation(ops, reply);
    runGoldStore(ops, reply);
    return 0;
}
