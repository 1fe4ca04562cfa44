// A new player from the title to the home placeholder through the real load
// steps, the heartbeat a minute later, the server's 4004 and the clean-up, and
// a second account in the same run that finds nothing of the first.
#include "LoginFixture.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "base/BaseDataActivities.h"
#include "http/HttpTip.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerSacred.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"

namespace login_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// What a reply handed to a manager held: the section names it carried.
using Sections = std::vector<std::vector<std::string>>;
// The result follows the order of the names asked for, not the order of the reply's keys, so a
// test can compare it with ElementsAre. Sections the reply lacks are left out, and a reply with
// none of them gives an empty list.
std::vector<std::string> sectionsOf(const Json& reply, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names)
        if (reply.contains(n)) out.push_back(n);
    return out;
}
// The override doesn't pass the reply on to ManagerMail, so the recorder holds no mail of its own.
// Each call adds one entry to seen, even when no section matched, which makes seen.size() the
// number of replies handed over.
struct RecordingMail : ManagerMail {
    Sections seen;
    void initData(const Json& reply) override { seen.push_back(sectionsOf(reply, {"noticeInfo", "emailInfo"})); }
};
struct RecordingTask : ManagerTask {
    Sections seen;
    void initData(const Json& reply) override { seen.push_back(sectionsOf(reply, {"taskInfo"})); }
};
struct RecordingMidasTouch : ManagerMidasTouch {
    Sections seen;
    void initData(const Json& reply) override { seen.push_back(sectionsOf(reply, {"cashCowInfo"})); }
};

// Runs the real load against the local server and checks the global managers it leaves. The
// recorders are optional: a test that wants them calls installRecorders before it logs in, and one
// that doesn't gets the managers the load makes.
class LoginFlowTest : public LoginTest {
protected:
    // clearLoginData, which the base TearDown calls, leaves these five managers standing, so they
    // are cleared here to keep one test's tutorial or mail from reaching the next. The base comes
    // last because it also ends the game.
    void TearDown() override {
        ManagerMail::clear();
        ManagerTask::clear();
        ManagerMidasTouch::clear();
        ManagerAchievement::clear();
        ManagerGuide::clear();
        LoginTest::TearDown();
    }
    // The survivors of a logout, as recording ones, before the login that makes them.
    void installRecorders() {
        // A login keeps a mail, task or cash cow manager that already exists for the same player,
        // which is why a recorder put in place beforehand receives the load's replies.
        g_managermail = std::make_unique<RecordingMail>();
        g_managertask = std::make_unique<RecordingTask>();
        g_managermidastouch = std::make_unique<RecordingMidasTouch>();
        // The globals own the recorders and these pointers only borrow them. Once a global is
        // replaced, as when another account logs in, its pointer may serve for comparing addresses
        // but not for reading seen.
        mail = static_cast<RecordingMail*>(g_managermail.get());
        task = static_cast<RecordingTask*>(g_managertask.get());
        cashCow = static_cast<RecordingMidasTouch*>(g_managermidastouch.get());
    }
    // The way back to the title takes about two seconds, so 2.5 has the title up before the touch
    // that opens the login panel; the last 0.4 lets the panel come in, as in openLoginPanel.
    void logOutAndOpenThePanel(const std::string& why = "测试退出") {
        httpLogicGameError(why);
        game->runFor(2.5);
        run("touch 360 1150");
        game->runFor(0.4);
    }
    // For an account that already exists, with the login panel open. A failed ASSERT in here or in
    // a helper ends only that function, so the calling test goes on and its later checks fail as
    // well.
    void logIn(const std::string& name, const std::string& pwd) {
        auto* account = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_zh_lan"));
        auto* password = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_mm_land"));
        ASSERT_TRUE(account && password);
        // As the player would: clear what the panel remembered, then type.
        while (account->getStringLength() > 0)
            account->deleteBackward();
        while (password->getStringLength() > 0)
            password->deleteBackward();
        typeLogin(name, pwd);
        run("tap Button_land");
        loadingToHome();
        // Lets requests still in flight finish, so that the caller's checks don't race with their
        // replies.
        settle();
    }
    // Reads g_managerweapon without a null check, so it may be called only between a finished load
    // and the next clean-up.
    static std::vector<int> ownedHeroes() {
        std::vector<int> ids;
        for (const auto& h : *g_managerweapon->getAllPlayerHeroList(0))
            ids.push_back(h->getId());
        return ids;
    }

    // Null until installRecorders runs.
    RecordingMail* mail = nullptr;
    RecordingTask* task = nullptr;
    RecordingMidasTouch* cashCow = nullptr;
};

TEST_F(LoginFlowTest, ANewPlayerGoesFromTheTitleThroughTheLoadStepsToHome) {
    openLoginPanel();
    fillRegister("newbie1", "pass01", "pass01");
    run("tap registration_bt_land");
    ASSERT_TRUE(untilLoadingScreen()); // frame 1 of the loading screen
    // Counted from the loading screen's own first frame, which untilLoadingScreen has already run.
    // Step k then runs in frame 12 + 11 (k - 1): step 1 in 12, step 2 in 23, step 17 in 188.
    int frame = 1;
    // Takes the last frame to have run, not a number of frames: upTo(23) after upTo(12) runs
    // eleven. A frame already passed runs nothing.
    auto upTo = [&](int last) {
        while (frame < last) {
            game->frames(1);
            ++frame;
        }
    };
    EXPECT_EQ(g_managerdrop, nullptr);
    upTo(11);
    EXPECT_EQ(g_managerdrop, nullptr) << "no step before frame 12";
    upTo(12);
    EXPECT_NE(g_managerdrop, nullptr);
    EXPECT_NE(g_managerdropduplicate, nullptr);
    // Still null here, which shows that the steps are spread over frames and not all run in the
    // first slot; the level manager comes with step 2, eleven frames later.
    EXPECT_EQ(g_managerlevel, nullptr);
    upTo(23);
    EXPECT_NE(g_managerlevel, nullptr);
    upTo(187);
    EXPECT_EQ(g_managerheartbeat, nullptr);
    upTo(188);
    ASSERT_NE(g_managerheartbeat, nullptr) << "the last step starts the heartbeat";
    upTo(198);
    // The hand-over takes one more slot after the last step, 188 + 11 = 199, so frame 198 must
    // still show no game scene.
    EXPECT_EQ(sceneId(), -1);
    upTo(199);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    EXPECT_NE(find("page_view"), nullptr) << "the home page with its set pages";

    // Everything the load builds, from the server's state of a new player.
    for (const void* global :
         {(const void*)g_managerweapon.get(), (const void*)g_manageruserdata.get(),
          (const void*)g_managerfinghtconfig.get(), (const void*)g_managergood.get(),
          (const void*)g_managersacred.get(), (const void*)g_managermonster.get(), (const void*)g_scenesequence,
          (const void*)g_managerguide.get(), (const void*)g_managerActivitiesData.get(),
          (const void*)g_managerBaseActivitiesData.get(), (const void*)g_managermail.get(),
          (const void*)g_managerbattlebuffer.get(), (const void*)g_managertask.get(),
          (const void*)g_managermidastouch.get(), (const void*)g_managerachievement.get()})
        EXPECT_NE(global, nullptr);
    EXPECT_THAT(ownedHeroes(), UnorderedElementsAre(101, 104, 107));
    // Unlike the list of owned heroes, a set has fixed places, so each index is checked by itself.
    const HeroSet first = g_managerfinghtconfig->getHeroSet(1);
    EXPECT_EQ(first[0], 101);
    EXPECT_EQ(first[1], 104);
    EXPECT_EQ(first[2], 107);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(60001), 10);
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(20111), 1);
    UserData& record = UserData::getInstance();
    EXPECT_EQ(record.getUserLevel(), 1);
    EXPECT_EQ(record.getUserGold(), 20000);
    EXPECT_EQ(record.getTopBattleId(), 10101) << "the first battle is open";
    EXPECT_FALSE(record.getHeroReviveData().empty());
    // This fixture doesn't override options(), so a default TestGameOptions holds the same
    // tutorial progress the server was started with.
    EXPECT_EQ(g_managerguide->s_complete_value, velmora::test::TestGameOptions{}.newPlayerGuide);
    EXPECT_THAT(wordsSent(), Contains("doSignIn"));
    // Later requests carry the login keys the reply gave.
    EXPECT_FALSE(record.getUserToken().empty());
    // A missing token reads as an empty string, so this comparison proves something only together
    // with the check above that the record's token isn't empty.
    EXPECT_EQ(lastRequest("doSignIn").value("token", ""), record.getUserToken());
    EXPECT_EQ(lastRequest("doSignIn").value("userId", Json()), record.getUserId());
}

TEST_F(LoginFlowTest, TheHeartbeatComesAMinuteAfterTheLoadAndItsReplyReachesMailTasksAndTheCashCow) {
    installRecorders();
    registerAndEnter("beat01", "pass01");
    // A time on the wall clock in seconds, not a countdown. With a plan of 1000, the loop below
    // stops at 999 with no beat sent, the next second sends it, and the new plan is 1060.
    const long long planned = g_managerheartbeat->getNextBeatTime();
    ASSERT_GT(planned, 0);
    // The load has already handed its own reply to the recorders. Without clearing them, the exact
    // matches below would count that one too.
    mail->seen.clear();
    task->seen.clear();
    cashCow->seen.clear();
    while (engine::clock().wallSeconds() < planned - 1)
        game->frames(1);
    EXPECT_EQ(count("heartbeat"), 0u);
    game->runFor(1.0);
    // The next beat is planned when one is sent, whatever its reply does.
    EXPECT_EQ(g_managerheartbeat->getNextBeatTime(), planned + 60);
    settle();
    EXPECT_EQ(count("heartbeat"), 1u);
    const Json beat = lastRequest("heartbeat");
    EXPECT_EQ(beat.value("userId", Json()), UserData::getInstance().getUserId());
    EXPECT_EQ(beat.value("token", ""), UserData::getInstance().getUserToken());
    // The outer ElementsAre demands exactly one reply, the inner one both sections in it.
    EXPECT_THAT(mail->seen, ElementsAre(ElementsAre("noticeInfo", "emailInfo")));
    EXPECT_THAT(task->seen, ElementsAre(ElementsAre("taskInfo")));
    EXPECT_THAT(cashCow->seen, ElementsAre(ElementsAre("cashCowInfo")));

    // A slow reply does not hold the next beat back.
    game->server().scriptFault("heartbeat", devserver::Fault::delay(300), 1);
    game->runFor(60.0);
    EXPECT_EQ(g_managerheartbeat->getNextBeatTime(), planned + 120);
    settle();
    EXPECT_EQ(count("heartbeat"), 2u);
    // The delayed reply still arrives and is handled: one entry from each beat.
    EXPECT_EQ(mail->seen.size(), 2u);
}

TEST_F(LoginFlowTest, AHeartbeatRefusedWithALoginElsewhereLogsOutCleansUpAndShowsTheTitle) {
    registerAndEnter("beat02", "pass02");
    // The count of 1 spends the refusal on the next heartbeat alone.
    game->server().scriptFault("heartbeat", devserver::Fault::refuse(4004), 1);
    // Every frame is looked at: while the refusal is awaited on a loaded machine, frames go on, and the
    // toast's two seconds can be over by the time the reply has been waited for.
    EXPECT_EQ(watch(60.5, "该账号已在别处登录，你将退出登录").toasts, 1);
    // The clean-up ran at once.
    EXPECT_EQ(g_managerweapon, nullptr);
    EXPECT_EQ(g_manageruserdata, nullptr);
    EXPECT_EQ(g_managerheartbeat, nullptr);
    EXPECT_EQ(g_scenesequence, nullptr);
    EXPECT_NE(g_managerguide, nullptr) << "the tutorial outlives a logout";
    EXPECT_NE(g_managermail, nullptr);
    game->runFor(2.1);
    EXPECT_EQ(sceneId(), -1);
    EXPECT_EQ(game->runningScene()->getName(), "title");
    // No beat after the logout.
    const std::size_t beats = count("heartbeat");
    // Longer than the 60 seconds between beats, so a heartbeat that had outlived the logout would
    // show up as one more request.
    game->runFor(61);
    EXPECT_EQ(count("heartbeat"), beats);
}

TEST_F(LoginFlowTest, ASecondAccountInTheSameRunFindsNothingOfTheFirst) {
    auto second = game->server().createAccount("second2", "pass22");
    ASSERT_TRUE(second);
    // Gives the second player values a new one doesn't have: level 9 against 1, gold 5 against
    // 20000, hero 110 against 101, 104 and 107, and no props. Anything left over from the first
    // account then shows in a check.
    game->server().updateAccount(second->userId, [](devserver::Account& a) {
        a.player = Json{{"nick", "第二人"},
                        {"level", 9},
                        {"exps", 3},
                        {"gold", 5},
                        {"money", 1},
                        {"top_battle", 0},
                        {"top_extra", 0},
                        {"guide", "111111111"},
                        {"heros", {{"110", {{"heroid", 110}, {"grade", "white"}, {"star", 1}, {"level", 9}}}}},
                        {"heroSets", {{"1", {110, nullptr, nullptr}}}},
                        {"hero_set", 1},
                        {"props", Json::object()}};
    });
    installRecorders();
    registerAndEnter("first11", "pass11");
    RecordingMail* firstMail = mail;
    // Makes sure the recorder lived through the first login; otherwise finding another manager
    // later would say nothing about the change of account.
    ASSERT_EQ(g_managermail.get(), firstMail);

    logOutAndOpenThePanel();
    logIn("second2", "pass22");
    EXPECT_THAT(ownedHeroes(), ElementsAre(110));
    // The first account held 10 of these, so a zero shows that its goods weren't carried over.
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(60001), 0);
    EXPECT_EQ(UserData::getInstance().getUserName(), "第二人");
    EXPECT_EQ(UserData::getInstance().getUserLevel(), 9);
    EXPECT_EQ(UserData::getInstance().getUserId(), second->userId);
    EXPECT_EQ(g_managerguide->s_complete_value, "111111111");
    EXPECT_NE(g_managermail.get(), firstMail) << "the first account's mail went with it";
    // The cast gives null for any manager that isn't the recorder, which is how the test sees that
    // the first account's one has gone.
    EXPECT_EQ(dynamic_cast<RecordingTask*>(g_managertask.get()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingMidasTouch*>(g_managermidastouch.get()), nullptr);
}

TEST_F(LoginFlowTest, TheSameAccountAgainKeepsWhatALogoutLeaves) {
    installRecorders();
    registerAndEnter("again01", "pass01");
    logOutAndOpenThePanel();
    logIn("again01", "pass01");
    EXPECT_EQ(g_managermail.get(), mail);
    // One reply from each of the two logins, both received by the same object.
    EXPECT_EQ(mail->seen.size(), 2u) << "the next login refills it";
    EXPECT_EQ(g_managertask.get(), task);
}

TEST_F(LoginFlowTest, TheCleanUpDropsExactlyWhatTheLoadBuilt) {
    registerAndEnter("clean01", "pass01");
    // Addresses taken before the clean-up, because a non-null check afterwards couldn't tell a
    // manager that was kept from one that was made anew.
    ManagerBattleBuffer* buffs = g_managerbattlebuffer.get();
    ManagerGuide* guide = g_managerguide.get();
    ManagerMail* mails = g_managermail.get();
    ManagerTask* tasks = g_managertask.get();
    ManagerAchievement* achievements = g_managerachievement.get();
    ManagerMidasTouch* cow = g_managermidastouch.get();
    // Called directly, without a logout, so what is dropped or kept below is the work of this
    // function alone.
    clearLoginData();
    for (const void* dropped :
         {(const void*)g_scenesequence, (const void*)g_managerfinghtconfig.get(), (const void*)g_managerweapon.get(),
          (const void*)g_managermonster.get(), (const void*)g_managergood.get(), (const void*)g_managerlevel.get(),
          (const void*)g_managerdrop.get(), (const void*)g_manageruserdata.get(), (const void*)g_managersacred.get(),
          (const void*)g_managerdropduplicate.get(), (const void*)g_managerActivitiesData.get(),
          (const void*)g_managerBaseActivitiesData.get(), (const void*)g_managerheartbeat.get()})
        EXPECT_EQ(dropped, nullptr);
    EXPECT_EQ(g_managerbattlebuffer.get(), buffs);
    EXPECT_EQ(g_managerguide.get(), guide);
    EXPECT_EQ(g_managermail.get(), mails);
    EXPECT_EQ(g_managertask.get(), tasks);
    EXPECT_EQ(g_managerachievement.get(), achievements);
    EXPECT_EQ(g_managermidastouch.get(), cow);
    EXPECT_NE(g_dialogtip, nullptr) << "the services stay in use";
    EXPECT_EQ(UserData::getInstance().getUserLevel(), 1) << "the player record stays for the next login";
    clearLoginData(); // twice is harmless
}

// A logout while the loading screen is still at its steps ends that login: nothing is built after the
// clean-up, no heartbeat starts, and nothing is handed over to home.
TEST_F(LoginFlowTest, ALogoutCutsTheLoadingScreenWhereverItIs) {
    struct Case {
        const char* what;
        int afterStep; // the logout comes in the frame after this step ran
    } cases[] = {{"at its first step", 1}, {"in the middle", 9}, {"at its last step", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp gives a test one game, so each further case ends the old one and boots its own, in
        // the same order as TearDown: login data first, then the game.
        clearLoginData();
        game.reset();
        game = std::make_unique<velmora::test::TestGame>(options());
        openLoginPanel();
        // The step number makes the account name differ from case to case: cut1, cut9, cut17.
        fillRegister(std::string("cut") + std::to_string(c.afterStep), "pass01", "pass01");
        run("tap registration_bt_land");
        ASSERT_TRUE(untilLoadingScreen()); // frame 1 of the loading screen; step k runs in frame 12 + 11 (k - 1)
        // Counted from frame 1, this ends one frame after the chosen step. Step 1 gives 12 frames
        // and ends in frame 13; step 9 gives 100 and ends in 101; step 17 gives 188 and ends in
        // 189, ten frames before the hand-over would come.
        game->frames(11 + 11 * (c.afterStep - 1) + 1);
        httpLogicGameError("测试退出");

        // Remembers whether home was up in any frame, since a look at the end alone would miss a
        // home page that the return to the title had replaced. The 300 frames outlast the 199 of a
        // whole loading screen.
        bool home = false;
        for (int frame = 0; frame < 300; ++frame) {
            game->frames(1);
            home = home || sceneId() == g_enum_scene_id::HOME_PAGE_SCENE;
        }
        settle();
        EXPECT_FALSE(home) << "handed over to home after the logout";
        EXPECT_EQ(game->runningScene()->getName(), "title");
        for (const void* dropped :
             {(const void*)g_scenesequence, (const void*)g_managerfinghtconfig.get(),
              (const void*)g_managerweapon.get(), (const void*)g_managermonster.get(), (const void*)g_managergood.get(),
              (const void*)g_managerlevel.get(), (const void*)g_managerdrop.get(),
              (const void*)g_manageruserdata.get(), (const void*)g_managersacred.get(),
              (const void*)g_managerdropduplicate.get(), (const void*)g_managerActivitiesData.get(),
              (const void*)g_managerBaseActivitiesData.get(), (const void*)g_managerheartbeat.get()})
            EXPECT_EQ(dropped, nullptr) << "built after the clean-up";
        const std::size_t beats = count("heartbeat");
        game->runFor(61);
        EXPECT_EQ(count("heartbeat"), beats);
        // Equal counts alone would also hold if a beat had gone out before the first count. After
        // step 17 the heartbeat already exists when the logout comes, so this case shows that it
        // is stopped before its first beat.
        EXPECT_EQ(beats, 0u);
    }
}

TEST_F(LoginFlowTest, ALogoutAtTimeScaleZeroStillReturnsToTheTitle) {
    registerAndEnter("pause01", "pass01");
    auto& director = engine::Director::getInstance();
    // The battle's pause menu stops the game's time.
    director.setTimeScale(0);
    httpLogicGameError("测试退出");
    EXPECT_FLOAT_EQ(director.getTimeScale(), 1.0f) << "the logout sets the game's time going again";
    // Even frozen again, the way back counts real time.
    director.setTimeScale(0);
    // The two runs put the return between 1.9 and 2.1 seconds after the logout. If it followed the
    // game's scaled time, it would never come at scale zero.
    game->runFor(1.9);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    game->runFor(0.2);
    EXPECT_EQ(sceneId(), -1);
    EXPECT_EQ(game->runningScene()->getName(), "title");
    // The director is shared by the whole process, so time is set going again before the test
    // ends.
    director.setTimeScale(1);
}

} // namespace
} // namespace login_test
