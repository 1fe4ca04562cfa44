// The team confirmation against the local server: its pages, toasts and arrows,
// the best result, the start's refusals in their order, what each road sends,
// and one start at a time.
#include "login/LoginFixture.h"

#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGuide.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/level/AttackConfirm.h"
#include "ui/level/PreBattleData.h"

namespace level_test {
namespace {

using devserver::Fault;
using engine::Json;
using login_test::LoginTest;

// A guide that stays on one step of one guide.
class GuideOn : public ManagerGuide {
public:
    // The step is built once from the guide number passed in, with 1 as its second argument, so a
    // test picks only which guide seems to be running.
    explicit GuideOn(int guide) : step_(guide, 1) {}
    bool isGuideDoing() const override { return true; }
    // The pointer leads into this object, so it is good only while the instance sits in
    // g_managerguide; resetting that global ends it.
    const BaseGuide* getGuideStepCurent() const override { return &step_; }

private:
    BaseGuide step_;
};

// These rules are static and need neither server nor screen, so this is a plain TEST without the
// fixture.
TEST(AttackConfirmRules, HireKindsPageToastsAndCamps) {
    EXPECT_EQ(AttackConfirm::hireKind(42, 42), AttackConfirm::HIRE_GARRISON);
    EXPECT_EQ(AttackConfirm::hireKind(-1, 42), AttackConfirm::HIRE_ROBOT);
    EXPECT_EQ(AttackConfirm::hireKind(7, 42), AttackConfirm::HIRE_FRIEND);
    EXPECT_EQ(AttackConfirm::pageToast(3), "第 3 队");
    // The index is the camp number. Both ends are empty: 0 and 5 lie outside the four camps 1 to 4
    // and must give no refusal text.
    const char* camps[] = {"", "只有蜀国武将可出战。", "只有魏国武将可出战。", "只有吴国武将可出战。", "只有群雄武将可出战。", ""};
    for (int c = 0; c <= 5; ++c)
        EXPECT_EQ(AttackConfirm::campRefusal(c), camps[c]) << c;
}

// Each test starts with a freshly registered player already in the game, and with a scene factory
// that hands the live confirmation screen to the test.
class AttackConfirmTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("starter1", "pass01");
        // The factory still builds the screen through makeScreen and only keeps a pointer to it on
        // the way, so tests can call its methods directly. Each open() replaces the pointer with
        // the newest screen.
        registerSceneFactory(g_enum_scene_id::ATTACKCONFIRM, [this](const SceneValue& v) {
            ScreenResult r = AttackConfirm::makeScreen(v);
            screen = std::static_pointer_cast<AttackConfirm>(r.screen);
            return r;
        });
    }
    void TearDown() override {
        // The factory's lambda captures this fixture, so it has to be unregistered before the
        // fixture goes. The screen and the guide are released before the base class tears the game
        // down.
        registerSceneFactory(g_enum_scene_id::ATTACKCONFIRM, nullptr);
        screen.reset();
        g_managerguide.reset();
        LoginTest::TearDown();
    }
    // The first normal battle, or the first sand battle (no camp rule) when activity.
    std::shared_ptr<PreBattleData> choice(bool activity = false) {
        // Star, score, hire, price and camp rule keep their defaults here; a test sets what it
        // needs before open(), since the screen is built from this data.
        auto d = std::make_shared<PreBattleData>();
        if (activity) {
            d->tStage = {{"id", 101}, {"icon", "stage_icon_indoor01"}, {"activities", 1}};
            d->tBattle = {{"id", 101001}, {"name", "古墓一层"}, {"info", "说明"}, {"scene", "battle_bg_1"}};
            // Marks the battle as one off the campaign road. The normal branch leaves the field at
            // its default.
            d->defaultBattle = false;
        } else {
            d->tStage = {{"id", 101}, {"name", "1-1"}, {"icon", "stage_101"}};
            d->tBattle = {{"id", 10101}, {"name", "山道伏兵"}, {"info", "说明"}, {"scene", "battle_bg_1"}};
        }
        return d;
    }
    // A hero of that id (not joining the roster) as the hire choice hands it on.
    static std::shared_ptr<BaseGenerals> hero(int id, int level = 3) {
        return ManagerWeapon::getInstance().createGeneralsByNetData({{"heroid", id}, {"level", level}, {"star", 1}});
    }
    // Shows the confirmation for this data and waits a few frames for the scene change. A failed
    // ASSERT here returns from open() only, not from the calling test.
    void open(const std::shared_ptr<PreBattleData>& d) {
        data = d;
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::ATTACKCONFIRM, d);
        game->frames(3);
        ASSERT_EQ(sceneId(), g_enum_scene_id::ATTACKCONFIRM);
        ASSERT_TRUE(screen);
    }
    static bool shown(const std::string& name) {
        engine::ui::Widget* w = visibleWidget(name);
        return w != nullptr;
    }
    // The user id is held as JSON; it becomes a number here, or 0 when it can't be read as one, so
    // it can be compared with a pid.
    long long ownId() const { return initJsonData<long long>(UserData::getInstance().getUserId(), 0); }

    std::shared_ptr<AttackConfirm> screen;
    std::shared_ptr<PreBattleData> data;
};

TEST_F(AttackConfirmTest, PagesAnnounceThemselvesOnceAndTheArrowsFollow) {
    open(choice());
    // The current formation's page, not announced.
    EXPECT_EQ(screen->getPageShown(), 1);
    EXPECT_THAT(toasts(), ::testing::IsEmpty());
    struct Turn {
        int to;
        bool left, right;
        const char* toast; // nullptr: none
    } turns[] = {{2, true, true, "第 2 队"}, {5, true, false, "第 5 队"}, {4, true, true, "第 4 队"},
                 {1, false, true, "第 1 队"}};
    // The pages are visited as 2, 5, 4, 1, so both ends are reached: page 5 hides the right arrow,
    // page 1 the left, and the pages between show both.
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.to);
        game->runFor(1.5); // the last toast goes
        screen->turnToPage(t.to);
        game->runFor(0.5);
        EXPECT_EQ(screen->getPageShown(), t.to);
        EXPECT_EQ(shown("left_button"), t.left);
        EXPECT_EQ(shown("right_button"), t.right);
        EXPECT_TRUE(shown("determine_slider_" + std::to_string(t.to)));
        // ElementsAre demands exactly this one toast, which is why the previous one is given 1.5
        // seconds to go first.
        EXPECT_THAT(toasts(), ::testing::ElementsAre(t.toast));
    }
    // The right arrow turns on press.
    game->runFor(1.5);
    // The loop ended on page 1, so one press must lead to page 2.
    run("press right_button");
    run("release");
    game->runFor(0.5);
    EXPECT_EQ(screen->getPageShown(), 2);
}

TEST_F(AttackConfirmTest, TheBestResultShowsOnlyWithStars) {
    struct Case {
        int star, score;
        int lit; // -1: nothing of the best result shown
    } cases[] = {{0, 0, -1}, {2, 4200, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        auto d = choice();
        d->star = c.star;
        d->score = c.score;
        open(d);
        // With 2 stars all three grooves show but only stars 1 and 2 are lit. With lit at -1 no
        // index passes either comparison, so nothing may show.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(shown("groove_star_" + std::to_string(i)), c.lit >= 0) << i;
            EXPECT_EQ(shown("star_" + std::to_string(i)), i <= c.lit) << i;
        }
        EXPECT_EQ(shown("zbfa_shuomingkuang2"), c.lit >= 0);
        if (c.lit >= 0) {
            EXPECT_EQ(textOf("score_num"), std::to_string(c.score));
        }
    }
}

TEST_F(AttackConfirmTest, EachRoadSendsItsBodyWithAndWithoutAHire) {
    struct Case {
        const char* what;
        bool activity;
        int hired;     // 0: none
        long long pid; // 0 for the own id
        bool guide1001;
        Json expected; // without the hired hero's fields' values that depend on the player
    } cases[] = {
        {"campaign alone", false, 0, 0, false, {{"battleId", 10101}, {"xinshou", 0}, {"curSet", 1}}},
        {"campaign, a robot's hero", false, 102, -1, false,
         {{"battleId", 10101}, {"xinshou", 0}, {"curSet", 1}, {"pid", -1}, {"heroid", 102}, {"isFriend", 2}}},
        {"campaign under guide 1001", false, 0, 0, true, {{"battleId", 10101}, {"xinshou", 1}, {"curSet", 1}}},
        {"activity alone", true, 0, 0, false, {{"battleId", 101001}, {"curSet", 1}}},
        {"activity, another player's hero", true, 105, 77, false,
         {{"battleId", 101001}, {"curSet", 1}, {"pid", 77}, {"heroid", 105}, {"isFriend", 1}}},
        {"activity under guide 1001 carries no xinshou", true, 0, 0, true, {{"battleId", 101001}, {"curSet", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = choice(c.activity);
        if (c.hired) {
            d->friendHero = hero(c.hired);
            d->pid = c.pid;
        }
        // The guide is put in place before the screen opens and taken away after the body is
        // checked, so it can't leak into the next case.
        if (c.guide1001) g_managerguide = std::make_unique<GuideOn>(1001);
        open(d);
        // The body is built directly, without pressing the button, so no battle starts and the
        // cases can follow one another in one session.
        EXPECT_EQ(screen->startBody(1, c.activity), c.expected);
        g_managerguide.reset();
    }
    // A garrison hero: the own id, kind 3.
    auto d = choice();
    d->friendHero = hero(104);
    // A pid equal to the player's own id is what makes the hire a garrison one, as in hireKind(42,
    // 42).
    d->pid = ownId();
    open(d);
    EXPECT_EQ(screen->startBody(2, false)["isFriend"], 3);
    EXPECT_EQ(screen->startBody(2, false)["pid"], ownId());
    // curSet follows the page passed in: page 2 gives 2, though the screen itself was never turned
    // there.
    EXPECT_EQ(screen->startBody(2, false)["curSet"], 2);
}

TEST_F(AttackConfirmTest, StartsAreRefusedInTheirRoadsOrder) {
    // Page 2 is an empty formation for a new player, and hero 101 already stands in formation 1;
    // the cases rely on both. In the first case the hire 102 is valid, yet the empty formation
    // still refuses.
    struct Case {
        const char* what;
        bool activity;
        int page;
        int hired;
        std::optional<int> countries;
        const char* toast; // "": sent
    } cases[] = {
        {"an empty formation, even with a hire", false, 2, 102, std::nullopt, "请选择出战武将。"},
        {"an empty formation on the activity road", true, 2, 0, std::nullopt, "请选择出战武将。"},
        {"the hired hero stands in the formation", false, 1, 101, std::nullopt, "不可使用相同武将出战"},
        {"the activity road does not compare the hire", true, 1, 101, std::nullopt, ""},
        // The new player's first formation holds one hero of each starting kind; camp 4 is none of theirs.
        {"a camp the formation does not hold", true, 1, 0, 4, "只有群雄武将可出战。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = choice(c.activity);
        if (c.hired) {
            d->friendHero = hero(c.hired);
            d->pid = -1;
        }
        // Without a value the battle has no camp rule; only the last case sets one.
        d->countries = c.countries;
        open(d);
        // An empty string means nothing stands in the way of the start.
        EXPECT_EQ(screen->startRefusal(c.page, c.activity), c.toast);
    }
}

TEST_F(AttackConfirmTest, ACampaignStartWithARobotOpensTheBattleAndTakesTheFeeOnce) {
    // Read before the start, so the later check measures the fee alone: the balance must drop by
    // exactly 300.
    const long long gold = UserData::getInstance().getUserGold();
    auto d = choice();
    d->friendHero = hero(102);
    d->pid = -1;
    d->nHirePrice = 300;
    open(d);
    run("tap battle_bt");
    settle();
    game->frames(5);
    EXPECT_EQ(count("userDoBattle"), 1u);
    EXPECT_EQ(lastRequest("userDoBattle")["isFriend"], 2);
    EXPECT_EQ(lastRequest("userDoBattle")["pid"], -1);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold - 300);
    EXPECT_TRUE(g_managerfinghtconfig->spr_friend);
}

TEST_F(AttackConfirmTest, OneStartAtATimeHoweverLongItTakes) {
    const long long gold = UserData::getInstance().getUserGold();
    auto d = choice();
    d->friendHero = hero(102);
    d->pid = -1;
    d->nHirePrice = 300;
    open(d);
    // The server holds back its answer to one userDoBattle until releaseHeld, which keeps the
    // first start pending for as long as the test wants.
    game->server().scriptFault("userDoBattle", Fault::hold(), 1);
    run("tap battle_bt");
    game->frames(3);
    // Past the button's 10-second window, the start still out: the press sends nothing.
    game->advanceClock(12);
    run("tap battle_bt");
    game->frames(2);
    EXPECT_THAT(toasts(), ::testing::Contains("正在加载中，请稍后..."));
    EXPECT_TRUE(screen->isStartOut());
    game->server().releaseHeld("userDoBattle");
    settle();
    game->frames(5);
    // Still one request after the release: the second press was dropped, not queued, and the fee
    // was taken once.
    EXPECT_EQ(count("userDoBattle"), 1u);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold - 300);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
}

TEST_F(AttackConfirmTest, AStartAcceptedAfterTheScreenWasLeftOnlyTakesTheFee) {
    const long long gold = UserData::getInstance().getUserGold();
    auto d = choice();
    d->friendHero = hero(102);
    d->pid = -1;
    d->nHirePrice = 300;
    open(d);
    // Holding the answer lets the player leave while the start is still on its way.
    game->server().scriptFault("userDoBattle", Fault::hold(), 1);
    run("tap battle_bt");
    game->frames(3);
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
    game->frames(3);
    // The test's own pointer would otherwise keep the screen alive; dropping it lets the answer
    // arrive as it would for a player who has left.
    screen.reset();
    game->server().releaseHeld("userDoBattle");
    settle();
    game->frames(5);
    // The late answer must not pull the player into the battle, but the server accepted the start,
    // so the 300 gold is still charged.
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold - 300);
}

} // namespace
} // namespace level_test
