// The revive offer over a stand-in battle: the price it asks (row by revive number,
// vouchers before ingots, a short or empty table), the countdown on the engine's
// scheduler (the last second refused, the defeat one tick later, red from 5, still
// while loading and at time scale 0), give up, the request and what its reply does,
// and the revive a revive skill causes. The server is answered in process.
#include <gmock/gmock.h>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/UrlEncode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/SkillSystem.h"
#include "game/SkillTriggerState.h"
#include "login/LoginFixture.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "scene/Resurrection.h"

namespace revive_test {
namespace {

using engine::Json;

// The battle as the revive sees it; every operation is logged in call order.
class StandInBattle : public ReviveHost {
public:
    // Reads are not logged; the log holds only what the revive does to the battle.
    int heroReviveTimes() const override { return times; }
    void setHeroReviveTimes(int n) override {
        times = n;
        log.push_back("heroReviveTimes " + std::to_string(n));
    }
    void setSceneReviveTimes(int n) override {
        sceneTimes = n;
        log.push_back("reviveTimes " + std::to_string(n));
    }
    void restartMonsterActions() override { log.push_back("monster actions restart"); }
    void giveActorReviveParam(const ResurrectionParameter&, int type) override {
        log.push_back("actor revive type " + std::to_string(type));
    }
    void moveMonsterOnForRevive(int type) override { log.push_back("monster for " + std::to_string(type)); }
    void clearEnemyStartDead() override { log.push_back("enemyIsStartDead off"); }
    void clearFallMarks() override { log.push_back("fall marks off"); }
    // The HP is cut to a whole number to keep the entry readable: 3600.0 gives "REVIVE hp 3600".
    void startReviveState(double maxhp) override { log.push_back("REVIVE hp " + std::to_string(int(maxhp))); }
    std::vector<int> heroSlots() const override { return slots; }
    void reviveSlot(int slot) override { log.push_back("slot " + std::to_string(slot) + " alive, full hp"); }
    int fieldedSlot() const override { return fielded; }
    void setFieldedSlot(int slot) override {
        fielded = slot;
        log.push_back("fielded " + std::to_string(slot));
    }
    // Logs the slot fielded at this moment, so "on stage 2" also proves that setFieldedSlot(2)
    // came before it.
    void putFieldedHeroOnStage() override { log.push_back("on stage " + std::to_string(fielded)); }
    void resumeMusic() override { log.push_back("music"); }
    void showFieldedHp() override { log.push_back("hp shown"); }
    void removeReviveClearedBuffs() override { log.push_back("buffs cleared"); }
    void resetSkillPackages() override { log.push_back("packages reset"); }
    void setEnemyAi(bool on) override { log.push_back(on ? "enemy ai on" : "enemy ai off"); }

    // The number of the next revive, not of those done: 1 asks the price of row 1, and an accepted
    // revive moves it to 2.
    int times = 1;
    int sceneTimes = 0;
    // Differs from the first entry of slots, so a paid revive that fields the first hero shows as
    // a change from 3 to 2.
    int fielded = 3;
    std::vector<int> slots = {2, 3, 4};
    std::vector<std::string> log;
};

// States and the end of the skill pause go into one list, so their order against each other can be
// checked. No skill ever answers with an effect.
class RecordingSkills : public SkillSystem {
public:
    std::vector<SkillReturnInfo> setSkillTriggerState(int state, const SkillTriggerParam&) override {
        fired.push_back(state);
        return {};
    }
    void resetSkillTime() override { fired.push_back(-1); }
    std::vector<int> fired; // states, -1 for the end of the skill pause
};

// Row i asks i vouchers or 20 * i ingots, so row 3 costs 3 or 60 and the shown number tells both
// the row and the currency. With 0 rows the table is empty.
std::vector<HeroReviveRow> tableOf(int rows) {
    std::vector<HeroReviveRow> out;
    for (int i = 1; i <= rows; ++i)
        out.push_back({i, i, 20 * i});
    return out;
}

class ReviveOfferTest : public login_test::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Registering needs its real answers, so it comes before the responder below takes over
        // all requests.
        registerAndEnter("revive01", "pass01");
        engine::HttpClient::getInstance().setResponder([this](const std::string& url, const std::string& body) {
            const std::string word = url.substr(url.rfind('/') + 1);
            engine::HttpResponse r{true, 200, R"({"status":200})", ""};
            // Other requests get a plain success and are not recorded, so the size of sent counts
            // revive requests alone.
            if (word != "resurection") return r;
            Json b = Json::parse(engine::formDecode(body.substr(5)));
            // Only v is removed here; the tests therefore look at single keys and not at the whole
            // body.
            for (const char* k : {"v"}) b.erase(k);
            sent.push_back(b);
            r.body = reply.dump();
            return r;
        });
        UserData::getInstance().setHeroReviveData(tableOf(10));
        // Sets an exact purse, so that no price depends on what a new player happens to hold.
        setPurse(0, 1000);
        clock = engine::ui::Text::create();
        clock->setString("00:00");
        // What the battle hands over at the fall, with values that can be found again: 3600 and
        // 1003 appear in the log, the two time parts as "01:23" on the clock, and the first info
        // string as the request's battleId.
        param.maxhp = 3600;
        param.iType = 1003;
        param.time = {"01", "23"};
        param.info = {"31", "tok", "7"};
        param.timerui = clock;
        param.pauseFun = [this](bool on) { battle->log.push_back(on ? "pause button on" : "pause button off"); };
    }
    void TearDown() override {
        engine::HttpClient::getInstance().setResponder(nullptr);
        // The time scale and the loading flag are global and would slow or stop the countdown of
        // the next test if left changed.
        engine::Director::getInstance().setTimeScale(1);
        g_load_update_pause = false;
        offer.reset();
        LoginTest::TearDown();
    }
    // Brings the voucher count to exactly the given number by taking away all that are held and
    // adding anew: with 3 held, setPurse(2, 0) removes 3 and adds 2. The guards skip calls with an
    // amount of 0.
    void setPurse(int vouchers, long long ingots) {
        const int held = g_managergood->getHoldBaseGoogNumById(Resurrection::REVIVE_PROT_ID);
        if (held > 0) g_managergood->reduceHoldBaseGoogNumById(Resurrection::REVIVE_PROT_ID, held);
        if (vouchers > 0) g_managergood->addbaseGoodById(Resurrection::REVIVE_PROT_ID, vouchers);
        UserData::getInstance().setUserRmb(ingots);
    }
    // The table, the purse and the battle's revive number must be set before this call, since the
    // price is expected to be ready right after it. The offer gets a plain pointer to skills,
    // which therefore has to outlive its use.
    void open(long long gold = 120, long long chests = 2) {
        offer = Resurrection::create();
        auto layer = offer->showInfo(&skills, gold, chests, [this] { ++defeats; }, param, battle);
        engine::Director::getInstance().getRunningScene()->addChild(layer, 100);
    }
    std::string text(const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(offer->widget, name));
        return t ? t->getString() : "<none>";
    }
    engine::ui::WidgetPtr widget(const std::string& name) {
        return engine::ui::Helper::seekWidgetByName(offer->widget, name);
    }
    void press(const std::string& name) {
        // A failed press returns before the release. As ASSERT leaves only this helper, the
        // calling test still goes on.
        ASSERT_TRUE(game->press(name)) << game->lastError();
        ASSERT_TRUE(game->run("release")) << game->lastError();
    }
    // Whole seconds of frames.
    void seconds(double s) { game->frames(int(s / game->frameDelta() + 0.5)); }
    void answer() {
        for (int i = 0; i < 5; ++i) game->frames(1);
    }

    // Shared with the offer, and replaceable by a test that needs a fresh log and fresh counters.
    std::shared_ptr<StandInBattle> battle = std::make_shared<StandInBattle>();
    RecordingSkills skills;
    ResurrectionParameter param;
    std::shared_ptr<engine::ui::Text> clock;
    std::shared_ptr<Resurrection> offer;
    std::vector<Json> sent;
    Json reply = {{"status", 200}};
    int defeats = 0;
};

TEST_F(ReviveOfferTest, ThePriceComesFromTheRowOfTheReviveNumberVouchersFirst) {
    struct Case {
        const char* what;
        int rows, reviveTimes, vouchers;
        long long ingots;
        // 0 means vouchers, 1 means ingots, and -1 means that neither can pay or that there is no
        // row.
        int payment;
        const char* shown;
        const char* icon;
        bool revivable;
    };
    // The row is the revive number, held at the last row: number 14 of 10 rows costs 200 ingots,
    // number 4 of 3 rows costs 60. Vouchers are taken whenever they cover the price. In the greyed
    // case row 5 wants 5 vouchers or 100 ingots and the purse has 2 and 99, so the ingots held are
    // shown and not the price.
    const Case cases[] = {
        {"first revive, vouchers enough: row 1 in vouchers", 10, 1, 1, 1000, 0, "1", "res/ui/fuhuoshi_icon1.png", true},
        {"vouchers enough even with plenty of ingots", 10, 3, 5, 100000, 0, "3", "res/ui/fuhuoshi_icon1.png", true},
        {"too few vouchers: ingots of row 2", 10, 2, 1, 1000, 1, "40", "res/ui/REWARD_TYPE_5.png", true},
        {"the tenth revive: row 10", 10, 10, 0, 1000, 1, "200", "res/ui/REWARD_TYPE_5.png", true},
        {"later revives stay on row 10", 10, 14, 0, 1000, 1, "200", "res/ui/REWARD_TYPE_5.png", true},
        {"neither enough: the ingot count, greyed", 10, 5, 2, 99, -1, "99", "res/ui/REWARD_TYPE_5.png", false},
        {"a table of three rows prices the fourth revive by its third", 3, 4, 0, 1000, 1, "60",
         "res/ui/REWARD_TYPE_5.png", true},
        {"no rows: greyed", 0, 1, 9, 1000, -1, "1000", "res/ui/REWARD_TYPE_5.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::getInstance().setHeroReviveData(tableOf(c.rows));
        setPurse(c.vouchers, c.ingots);
        battle->times = c.reviveTimes;
        open();
        EXPECT_EQ(offer->getPayment(), c.payment);
        // Five labels carry the same number, and each has to be filled.
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(text("number_" + std::to_string(i)), c.shown);
        auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(widget("yuanbao"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getImage(), c.icon);
        EXPECT_EQ(widget("the_countdown_resurrection")->isBright(), c.revivable);
        EXPECT_EQ(widget("the_countdown_resurrection")->acceptsTouches(), c.revivable);
        EXPECT_EQ(text("the_countdown_number2_1"), "120");
        EXPECT_EQ(text("the_countdown_number2_2"), "2");
        // Takes the offer out of the running scene before the next case adds its own.
        offer->layer->removeFromParent();
    }
}

TEST_F(ReviveOfferTest, TheCountdownAllowsARevivePressFromTwentyToOne) {
    struct Case {
        const char* what;
        double waitBeforePress; // seconds after the opening; < 0: no press
        bool requestSent;
        int defeats;
    };
    // The count starts at 20 and falls by one a second. After 19.5 seconds 19 ticks have passed
    // and it shows 1; after 20.5 it shows 0, where a press comes too late; the 21st tick brings
    // the defeat. The half seconds keep each press well away from a tick.
    const Case cases[] = {
        {"a press at once", 0, true, 0},
        {"a press at 1", 19.5, true, 0},
        {"a press at 0 is refused; the defeat follows at -1", 20.5, false, 1},
        {"no press: the defeat at -1, once", -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        defeats = 0;
        reply = {{"status", 500}, {"msg", 4001}}; // a refusal keeps the pressed cases from reviving anybody
        open();
        if (c.waitBeforePress >= 0) {
            seconds(c.waitBeforePress);
            // Presses only while the offer is still on screen, as pressing a widget that is gone
            // would fail in the helper.
            if (offer->widget->isVisible() && offer->layer->getParent())
                press("the_countdown_resurrection");
            answer();
        }
        EXPECT_EQ(sent.size(), c.requestSent ? 1u : 0u);
        // The exact defeat count is compared only for cases without a request. After a sent
        // request the refusal brings its own defeat, so those cases are held just to the limit of
        // one at the end.
        if (!c.requestSent) {
            seconds(25);
            EXPECT_EQ(defeats, c.defeats);
            EXPECT_FALSE(offer->isCountdownRunning());
            EXPECT_FALSE(offer->layer->getParent()) << "the offer is gone with the defeat";
        }
        // Long enough for a whole further countdown, so a timer left running would show as a
        // second defeat.
        seconds(25);
        EXPECT_LE(defeats, 1) << "one defeat per fall";
    }
}

TEST_F(ReviveOfferTest, TheCountShowsRedFromFiveAndStandsStillWhileLoadingOrAtTimeScaleZero) {
    open();
    // 14 ticks have passed by now, and 20 - 14 leaves 6, the last count before the red.
    seconds(14.5);
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(widget("the_countdown_number"));
    EXPECT_EQ(label->getString(), "6");
    // Kept so that the check below proves a change of colour at 5 and not just a label that was
    // red from the start.
    const engine::Color4B before = label->getTextColor();
    seconds(1);
    EXPECT_EQ(label->getString(), "5");
    EXPECT_EQ(label->getTextColor(), (engine::Color4B{209, 21, 25, 255}));
    EXPECT_NE(before, label->getTextColor());

    g_load_update_pause = true;
    seconds(3);
    EXPECT_EQ(label->getString(), "5") << "ticks under the loading flag are skipped";
    g_load_update_pause = false;
    engine::Director::getInstance().setTimeScale(0);
    // Frames go on being run here, but the scheduler passes no time, so no tick falls due.
    seconds(3);
    EXPECT_EQ(label->getString(), "5") << "the count stands still at time scale 0";
    engine::Director::getInstance().setTimeScale(1);
    // Five more ticks take the count from 5 to 0. Revive is closed at that point, yet the defeat
    // waits for the next tick.
    seconds(5);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_TRUE(offer->isClosedForRevive());
    EXPECT_EQ(defeats, 0);
    seconds(1);
    EXPECT_EQ(defeats, 1);
}

TEST_F(ReviveOfferTest, GiveUpEndsTheOfferAndStartsTheDefeatOnce) {
    // Any number other than 1 will do, so that the reset by giving up can be seen.
    battle->times = 4;
    open();
    // A slowed game must be back at normal speed after the offer; the scale is set on the director
    // and read back from its scheduler.
    engine::Director::getInstance().setTimeScale(0.5f);
    press("the_countdown_give_up");
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(battle->times, 1) << "the revive counter starts again";
    EXPECT_FALSE(offer->isCountdownRunning());
    EXPECT_FLOAT_EQ(engine::Director::getInstance().getScheduler().getTimeScale(), 1.0f);
    EXPECT_FALSE(offer->layer->getParent());
    // Calls the handler directly after the end, since the button is no longer there to press; it
    // must not send a request.
    offer->onRevive(widget("the_countdown_resurrection").get());
    seconds(25);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(defeats, 1);
}

TEST_F(ReviveOfferTest, AnAcceptedRevivePaysLocallyAndBringsTheTeamBack) {
    struct Case {
        const char* what;
        int vouchers;
        long long ingots;
        int resure;
        int vouchersAfter;
        long long ingotsAfter;
    };
    // Both cases pay row 1: one voucher leaves 2 of 3, twenty ingots leave 980 of 1000. The
    // request's resure names the currency, 0 for vouchers and 1 for ingots, and the other currency
    // must stay untouched.
    const Case cases[] = {
        {"vouchers", 3, 1000, 0, 2, 1000},
        {"ingots", 0, 1000, 1, 0, 980},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be replaced before open(), which hands the battle to the offer. The new one
        // starts again at revive number 1 with an empty log.
        battle = std::make_shared<StandInBattle>();
        skills.fired.clear();
        sent.clear();
        setPurse(c.vouchers, c.ingots);
        clock->setString("00:00");
        open();
        // Lets the countdown run a little, so the revive has to stop a timer already under way.
        seconds(3);
        press("the_countdown_resurrection");
        answer();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["battleId"], "31");
        EXPECT_EQ(sent[0]["resure"], c.resure);
        EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(9006), c.vouchersAfter);
        EXPECT_EQ(UserData::getInstance().getUserRmb(), c.ingotsAfter);
        EXPECT_EQ(defeats, 0);
        EXPECT_EQ(clock->getString(), "01:23") << "the clock shows the time of the fall";
        // The two counters differ by one: the hero counter names the next revive, now 2, while the
        // scene counter holds the revives done, now 1.
        EXPECT_EQ(battle->times, 2);
        EXPECT_EQ(battle->sceneTimes, 1);
        // The full order is fixed here. The first entry belongs to the press, as a refused revive
        // logs it too; the others follow the accepted reply. Each slot is revived before the first
        // of them, 2, is fielded in place of 3.
        EXPECT_THAT(battle->log,
                    testing::ElementsAre("monster actions restart", "actor revive type 1003", "monster for 1003",
                                         "pause button on", "enemyIsStartDead off", "heroReviveTimes 2",
                                         "reviveTimes 1", "fall marks off", "REVIVE hp 3600", "slot 2 alive, full hp",
                                         "slot 3 alive, full hp", "slot 4 alive, full hp", "fielded 2", "on stage 2",
                                         "music", "hp shown", "buffs cleared", "packages reset", "enemy ai off"));
        using namespace g_enum_n_skill_trigger_state;
        // The skill pause must end between the two states: the revive state fires first, then time
        // is reset, then the buff state fires.
        EXPECT_THAT(skills.fired, testing::ElementsAre(RESURRECTION, -1, BUFF));
        // More than the rest of the countdown, which would have ended in a defeat had it gone on.
        seconds(25);
        EXPECT_EQ(defeats, 0) << "the countdown went with the offer";
    }
}

TEST_F(ReviveOfferTest, ARefusedReviveShowsTheToastThenTheDefeatAndTakesNothing) {
    setPurse(0, 1000);
    reply = {{"status", 500}, {"msg", 4001}};
    open();
    press("the_countdown_resurrection");
    answer();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(toasts(), testing::Contains("元宝不足，请充值"));
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 1000);
    EXPECT_EQ(battle->times, 1);
    // The restart on pressing is the only trace; nothing that depends on an accepted reply has
    // happened.
    EXPECT_THAT(battle->log, testing::ElementsAre("monster actions restart")) << "nobody is revived";
    // The refusal has already brought the defeat, and the old countdown must not add another.
    seconds(25);
    EXPECT_EQ(defeats, 1);
}

TEST_F(ReviveOfferTest, ASkillReviveCostsNothingCountsNothingAndKeepsTheBuffs) {
    battle->times = 3;
    battle->fielded = 4; // the slot the skill chose
    setPurse(2, 1000);
    auto skillRevive = Resurrection::create();
    // Works at once, with no offer, no request and no reply to wait for.
    skillRevive->setSkillResurrection(&skills, param, battle);
    EXPECT_EQ(battle->times, 3);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(9006), 2);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 1000);
    EXPECT_TRUE(sent.empty());
    // Compared with a paid revive, the counters, the slot by slot revival, the choice of the
    // fielded slot, the clearing of buffs and the package reset are all absent, as is the restart
    // of the monster's actions.
    EXPECT_THAT(battle->log, testing::ElementsAre("actor revive type 1003", "monster for 1003", "pause button on",
                                                  "enemyIsStartDead off", "fall marks off", "REVIVE hp 3600",
                                                  "on stage 4", "music", "hp shown", "enemy ai off"));
    using namespace g_enum_n_skill_trigger_state;
    EXPECT_THAT(skills.fired, testing::ElementsAre(RESURRECTION, -1, BUFF));
}

} // namespace
} // namespace revive_test

namespace revive_test {
namespace {

TEST_F(ReviveOfferTest, TheVoucherIsAReviveSupplyKeptOutOfTheExperienceAndGoldLists) {
    // The vouchers must be held for the test to mean anything, because the lists contain only
    // goods in the player's possession.
    setPurse(4, 0);
    auto ids = [](const GoodList& list) {
        std::vector<int> out;
        for (const auto& g : list)
            out.push_back(g->getId());
        return out;
    };
    // The sweep voucher (9007), which a new player holds three of, is a supply of the same kind.
    EXPECT_THAT(ids(g_managergood->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::REVIVE)),
                testing::UnorderedElementsAre(9006, 9007));
    // Only the absence of the voucher is checked, so other goods in this list do not matter.
    EXPECT_THAT(ids(g_managergood->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::EXP)),
                testing::Not(testing::Contains(9006)));
    EXPECT_THAT(ids(g_managergood->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::GOLD)),
                testing::Not(testing::Contains(9006)));
}

} // namespace
} // namespace revive_test
