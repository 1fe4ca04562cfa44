/*
 * Gives sweep tests a logged-in account whose server and client figures a test sets in one call,
 * and a battle list to tap. SetUp logs in, swaps two global managers for test doubles and wraps
 * the scene factory, so that each list built lands in screen. A test then calls prepare, and after
 * it openList, which copies the server's battle results into the data handed to the scene. From
 * there tapCard acts on the list, while cardText, resultList and serverPlayer read back what came
 * of it. The raw pointers tasks and vip point into objects the globals own, so they hold only
 * between SetUp and TearDown.
 */
#pragma once
// A logged-in player on stage 101's battle list, the local server and the client
// agreeing on level, stamina, vouchers, ingots and progress; a recording task
// store and a VIP level the test chooses.
#include "login/LoginFixture.h"

#include "UserData.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "ui/level/CombatLevel.h"
#include "ui/level/PreBattleData.h"

namespace sweep_test {

using engine::Json;

class RecordingTasks : public ManagerTask {
public:
    // Records the call and does not pass it on to ManagerTask, so the base class makes no progress
    // of its own from it.
    void addTaskValueByType(int kind, int count) override { counted.emplace_back(kind, count); }
    // Sums over all calls of the kind: calls (4, 1) and (4, 2) give 3 for kind 4, and a kind never
    // reported gives 0.
    int total(int kind) const {
        int n = 0;
        for (auto [k, c] : counted)
            if (k == kind) n += c;
        return n;
    }
    // One entry per call, kind first, in call order, so one call with 3 can be told from three
    // calls with 1.
    std::vector<std::pair<int, int>> counted;
};

// The level is read at each call, so a test may change it through the fixture's vip pointer at any
// moment.
class FixedVip : public ManagerMidasTouch {
public:
    int vip = 5;
    int getVip() const override { return vip; }
};

// Number of the day in UTC+8, from a time in seconds. The day turns at 16:00 UTC: 57599 gives
// 86399 / 86400 = 0, and 57600 gives 1.
inline constexpr std::int64_t serverDayOf(std::int64_t now) {
    return (now + 8 * 3600) / 86400;
}

class SweepTest : public login_test::LoginTest {
protected:
    // The defaults make a complete account, so prepare({}) is enough where a test does not care
    // about the figures.
    struct Account {
        int level = 10;
        long long stamina = 69;
        int vouchers = 3;
        long long money = 200;
        long long topNormal = 10101; // the last cleared, as the server keeps it
        // 0 stands for no elite battle cleared; prepare then opens 10104 on the client.
        long long topElite = 0;
        // Keyed by battle id; openList reads "sum" and "reset" from each entry.
        Json eliteChallenges = Json::object();
        // Keyed by battle id; openList reads "star" and "score" from each entry.
        Json battleResults = Json::object();
    };

    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter(userName(), "pass01");
        // The plain pointer is taken before the move, because the global becomes the owner and
        // tasksOwned is empty afterwards. The VIP double is handled the same way.
        auto tasksOwned = std::make_unique<RecordingTasks>();
        tasks = tasksOwned.get();
        g_managertask = std::move(tasksOwned);
        auto vipOwned = std::make_unique<FixedVip>();
        vip = vipOwned.get();
        g_managermidastouch = std::move(vipOwned);
        // The screen still comes from CombatLevel::makeScreen; the wrapper only keeps a typed
        // pointer to it. The lambda captures this, so it must not stay registered beyond the
        // fixture's life.
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, [this](const SceneValue& v) {
            ScreenResult r = CombatLevel::makeScreen(v);
            screen = std::static_pointer_cast<CombatLevel>(r.screen);
            return r;
        });
    }
    // The factory goes first because its lambda points at this fixture. The screen is released
    // before the base tear-down, so the fixture holds no node past it.
    void TearDown() override {
        registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, nullptr);
        screen.reset();
        g_managertask.reset();
        LoginTest::TearDown();
    }
    // Virtual so that a derived fixture can play under its own account. SetUp calls it, not a
    // constructor, so the override takes effect.
    virtual std::string userName() const { return "sweeper1"; }

    std::int64_t userId() const { return initJsonData<std::int64_t>(UserData::getInstance().getUserId(), 0); }
    // Uses the server's clock, not the machine's, so it agrees with what the server takes for the
    // present day.
    std::int64_t today() const { return serverDayOf(game->server().clock().now()); }

    // Both sides set to the account.
    void prepare(const Account& a) {
        const std::int64_t now = game->server().clock().now();
        game->server().updateAccount(userId(), [&](devserver::Account& acc) {
            acc.player["level"] = a.level;
            acc.player["exps"] = 0;
            acc.player["stamina"] = a.stamina;
            acc.player["staminaAt"] = now;
            acc.player["money"] = a.money;
            acc.player["top_battle"] = a.topNormal;
            acc.player["top_extra"] = a.topElite;
            acc.player["eliteChallenges"] = a.eliteChallenges;
            acc.player["battleResults"] = a.battleResults;
            // Without vouchers the entry is removed altogether, not kept with a count of 0.
            if (a.vouchers > 0)
                acc.player["props"]["9007"] = {{"num", a.vouchers}};
            else
                acc.player["props"].erase("9007");
        });
        // The client gets the same figures directly, with no request in between. Experience is 0
        // on both sides, so a level-up test starts at the bottom of the level.
        UserData& u = UserData::getInstance();
        u.setUserLevel(a.level);
        u.setUserExp(0);
        u.setUserStamina(a.stamina);
        u.setUserRmb(a.money);
        ManagerLevel& level = ManagerLevel::getInstance();
        // The server keeps the last cleared battle, the client the next open one, hence the
        // lookup. For topNormal 0 there is no last battle: the lookup runs on 10101 and its answer
        // is then overwritten with 10101 itself.
        u.setTopBattleId(level.getNextBattlesIdById(a.topNormal == 0 ? 10101 : a.topNormal, false));
        if (a.topNormal == 0) u.setTopBattleId(10101);
        u.setTopExtraId(a.topElite == 0 ? 10104 : level.getNextBattlesIdById(a.topElite, true));
        // Vouchers are emptied, then added: with 3 held and 2 wanted it takes off 3 and adds 2.
        // This lets a test call prepare more than once.
        const int held = g_managergood->getHoldBaseGoogNumById(CombatLevel::kVoucherId);
        if (held > 0) g_managergood->reduceHoldBaseGoogNumById(CombatLevel::kVoucherId, held);
        if (a.vouchers > 0) g_managergood->addbaseGoodById(CombatLevel::kVoucherId, a.vouchers);
    }

    // Stage 101's list in the difficulty, with the server's scores.
    void openList(bool elite) {
        // Both keys exist even when the account has no results, so the list is given empty
        // objects. A field absent from a result becomes 0.
        Json scores{{"BattleScore", Json::object()}, {"resetBattleSum", Json::object()}};
        // Used here only to read; the callback has run by the time updateAccount returns, so
        // scores is complete below.
        game->server().updateAccount(userId(), [&](devserver::Account& acc) {
            for (auto& [id, r] : acc.player["battleResults"].items())
                scores["BattleScore"][id] = {{"star", r.value("star", 0)}, {"score", r.value("score", 0)}};
            for (auto& [id, e] : acc.player["eliteChallenges"].items())
                scores["resetBattleSum"][id] = {{"sum", e.value("sum", 0)}, {"reset", e.value("reset", 0)}};
        });
        data = std::make_shared<PreBattleData>();
        data->tStage = *ManagerLevel::getInstance().getStagesByKey("101");
        data->bElite = elite;
        data->nchapter = 1;
        data->battlscore = scores;
        // This leads to the factory registered in SetUp, which fills screen; the frames let the
        // scene change finish before the checks. A failed ASSERT returns from openList only, and
        // the calling test runs on.
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE, data);
        game->frames(30);
        ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
        ASSERT_TRUE(screen);
    }

    // The card of the battle on the list.
    size_t cardOf(long long battleId) const {
        const auto& cards = screen->getCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i].battle.value("id", 0LL) == battleId) return i;
        // The failure is recorded and index 0 returned, so the test goes on with the first card.
        ADD_FAILURE() << "no card for " << battleId;
        return 0;
    }
    void tapCard(long long battleId, const std::string& button) {
        auto w = engine::ui::Helper::seekWidgetByName(screen->cardWidget(cardOf(battleId)), button);
        ASSERT_TRUE(w);
        // The centre is taken in the widget's own coordinates and turned into world coordinates,
        // then sent as a real touch, so a layer lying on top can take it.
        const engine::Size s = w->getContentSize();
        const engine::Vec2 at = w->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    std::string cardText(long long battleId, const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(
            engine::ui::Helper::seekWidgetByName(screen->cardWidget(cardOf(battleId)), name));
        // A widget that is absent or no Text gives a readable mismatch in the caller's comparison.
        return t ? t->getString() : "<none>";
    }
    // The client's count; the server's is under "props" in serverPlayer().
    static int heldVouchers() { return g_managergood->getHoldBaseGoogNumById(CombatLevel::kVoucherId); }
    // The result pop-up's layer on the list, if shown.
    engine::NodePtr resultLayer() const {
        return screen && screen->getScene() ? screen->getScene()->getChildByTag(CombatLevel::kResultTag) : nullptr;
    }
    std::shared_ptr<engine::ui::ListView> resultList() const {
        auto layer = resultLayer();
        return layer ? std::dynamic_pointer_cast<engine::ui::ListView>(
                           engine::ui::Helper::seekWidgetByName(layer, "sweep_slide"))
                     : nullptr;
    }
    // Gives 0 both for no pop-up and for an empty list; resultLayer tells the two apart.
    size_t rowsShown() const {
        auto list = resultList();
        return list ? list->getItems().size() : 0;
    }
    // A touch on the result pop-up's backdrop, beside its box.
    // Touches on the result pop-up's backdrop, below its box, until it is gone: a level-up pop-up on its
    // layer takes the first one.
    void closeResult() {
        for (int i = 0; i < 3 && resultLayer(); ++i) {
            run("touch 360 60");
            game->runFor(1);
        }
    }
    // Returns a copy, so what the server changes later does not show in it; call again after each
    // step.
    Json serverPlayer() {
        Json p;
        game->server().updateAccount(userId(), [&](devserver::Account& acc) { p = acc.player; });
        return p;
    }

    RecordingTasks* tasks = nullptr;
    FixedVip* vip = nullptr;
    // The list built last; opening the scene again replaces it.
    std::shared_ptr<CombatLevel> screen;
    std::shared_ptr<PreBattleData> data;
};

} // namespace sweep_test
