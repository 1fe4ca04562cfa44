// The scene switcher and the scene history: what each switch records, which
// screen is made with which data, and the ways back.
#include <gmock/gmock.h>

#include <cctype>
#include <fstream>
#include <map>

#include "GameGlobal.h"
#include "RequestsFixture.h"
#include "SceneSwitcher.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "ui/level/CampaignBattleListData.h"
#include "util/SingleTouch.h"

namespace requests_test {
namespace {

using namespace g_enum_scene_id;
using devserver::Fault;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Scene data that only says who it is.
struct Token : SceneData {
    // Taken by value and moved in, so a caller can pass either a literal or a string it already
    // holds.
    explicit Token(std::string n) : name(std::move(n)) {}
    std::string name;
};

// (id, data name), as the cases write history entries and shown screens.
using Shown = std::pair<int, std::string>;

class SceneHistoryTest : public RequestsTest {
protected:
    struct Made {
        int id;
        SceneValue data;
        // Weak on purpose: a strong pointer here would keep scenes alive after the director let
        // them go, and the checks on expired scenes could not tell the difference.
        std::weak_ptr<engine::Scene> scene;
    };

    void SetUp() override {
        RequestsTest::SetUp();
        for (int id = 1; id <= kCount; ++id) {
            if (!sceneIdHasScreen(id)) continue;
            registerSceneFactory(id, [this, id](const SceneValue& data) {
                auto scene = engine::Scene::create();
                scene->setName("screen " + std::to_string(id));
                // The record is made while the factory runs, before the scene is handed back, so a
                // test can look at made right after the switch without running a frame. Only the
                // returned ScreenResult carries a strong reference out of here.
                made.push_back({id, data, scene});
                return ScreenResult{scene, std::make_shared<Token>("screen object")};
            });
        }
        sceneManagerHooks().nextGuideStep = [this](engine::Scene* scene) {
            // The id is read at the moment of the call, which is what lets a test tell whether the
            // history was written before or after the tutorial was told. After a logout there is
            // no sequence, and -1 stands in for the id.
            told.push_back({scene, g_scenesequence ? g_scenesequence->getEndSceneId().first : -1});
        };
    }
    // The factories capture this fixture, so they are unregistered before it goes away. The
    // tutorial hook captures it too and is cleared by the base, which comes last because it also
    // destroys the game.
    void TearDown() override {
        for (int id = 1; id <= kCount; ++id)
            registerSceneFactory(id, nullptr);
        RequestsTest::TearDown();
    }

    // The data a case names: "" nil, "true", digits a number, "L" the battle list of stage 101, else a token.
    SceneValue dataNamed(const std::string& name) {
        // The tests run from special to general, and the token branch takes whatever is left. So
        // "2" becomes the number 2 and "pre" becomes a token, but a name such as "2nd" would be
        // read as the number 2 and its tail dropped.
        if (name.empty()) return {};
        if (name == "true") return true;
        // The cast matters because isdigit is undefined for negative char values, which the bytes
        // of non-ASCII text can be.
        if (std::isdigit(static_cast<unsigned char>(name[0]))) return std::stoi(name);
        // Hands out the list current at this moment. A test that replaces list must do so before
        // it calls fill, or the history holds the old object.
        if (name == "L") return list;
        // Tokens are cached by name, so the same name gives the same object until tokens is
        // cleared, and two uses of one name share a pointer.
        auto& token = tokens[name];
        if (!token) token = std::make_shared<Token>(name);
        return token;
    }
    // The reverse of dataNamed, for readable comparisons. It names by type, not identity:
    // whichever battle list is stored comes out as "L", so checks on the list's contents must go
    // through the list member. Data of another kind shows as "?", which matches no expectation
    // here.
    static std::string nameOf(const SceneValue& v) {
        if (v.isNil()) return "";
        if (v.isBool()) return v.getBool() ? "true" : "false";
        if (v.isNumber()) return std::to_string(static_cast<int>(v.getNumber()));
        if (v.as<CampaignBattleListData>()) return "L";
        if (auto t = v.as<Token>()) return t->name;
        return "?";
    }
    // Newest entry first, the order in which the cases are written. Without a scene sequence, as
    // after a logout, the result is simply empty.
    std::vector<Shown> history() const {
        std::vector<Shown> out;
        if (g_scenesequence)
            for (auto& e : g_scenesequence->entries())
                out.emplace_back(e.id, nameOf(e.data));
        return out;
    }
    // Adds from the back, since each addScene becomes the newest entry. For {{MALL_SCENE, "2"},
    // {MALL_SCENE, "1"}} it records "1" and then "2", leaving "2" newest. It needs a live
    // g_scenesequence, and it goes straight to the history, so the switcher is not involved.
    void fill(const std::vector<Shown>& newestFirst) {
        g_scenesequence->removeAll();
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
            g_scenesequence->addScene(it->first, dataNamed(it->second));
    }
    // In the order the screens were made, oldest first, which is the opposite direction to
    // history().
    std::vector<Shown> madeScreens() const {
        std::vector<Shown> out;
        for (auto& m : made)
            out.emplace_back(m.id, nameOf(m.data));
        return out;
    }
    // Lets replies and scene changes land.
    void settle() {
        // When nothing is in flight this runs no frame at all, and when a reply arrives the scene
        // change it asks for still waits for the next frame. The extra frame below covers both
        // cases.
        waitForReplies();
        game->frames(1);
    }

    // Grows with each factory call; tests clear it just before the step they want to look at.
    std::vector<Made> made;
    std::vector<std::pair<engine::Scene*, int>> told; // the scene, and the newest history id at that moment
    // Built by a lambda called on the spot, so each test starts with its own list. The stage id
    // 101 is what the stage hooks compare with and what the score request is expected to carry;
    // nchapter starts set so that clearing it can be noticed.
    std::shared_ptr<CampaignBattleListData> list = [] {
        auto l = std::make_shared<CampaignBattleListData>();
        l->tStage = Json{{"id", 101}, {"chapter", 1}, {"name", "桃园"}};
        l->nchapter = 1;
        return l;
    }();
    std::map<std::string, std::shared_ptr<Token>> tokens;
};

// One pass per id, comparing what the screen received with what the history kept. The two can
// differ: for BACKPACK the factory sees nil, while the history still holds the token that was
// given.
TEST_F(SceneHistoryTest, EverySwitchRecordsItsDataAndMakesTheScreenOfItsId) {
    struct Case {
        int id;
        bool getsData;
        bool tutorialTold;
    } cases[] = {
        {SELECT_LEVLE, true, true},
        {COMBAT_LEVLE, true, true},
        {SELECT_Friend, true, true},
        {ATTACKCONFIRM, true, true},
        {HOME_PAGE_SCENE, true, true},
        {GAME_BATTLE_SCENE, true, false},
        {GAME_BATTLE_RESULT_SCENE, true, false},
        {MALL_SCENE, true, true},
        {WEAPON_CONFING_INFO, false, false},
        {GENERALS_LIST, false, true},
        {BACKPACK, false, false},
        {GENERALS_DETAILS, true, true},
        {NBBOSS_ENTER_SCENE, true, false},
        {FORBIDDEN_AREA, true, false},
        {BIOGRAPHIES_SCENE, true, false},
        {COMBAT_COPY_LEVEL, true, false},
        {EMAIL_SCENE, false, false},
        {DAILYTASK_SCENE, false, false},
        {ACHIEVEMENT_SCENE, false, false},
    };
    std::vector<engine::Scene*> levelUpShownOn;
    // Stays installed for the whole loop and writes to a vector cleared per case, so a level-up
    // shown for the wrong id fails under that id's trace.
    sceneManagerHooks().showPlayerUpLevelUI = [&](engine::Scene* s) { levelUpShownOn.push_back(s); };
    for (const Case& c : cases) {
        SCOPED_TRACE(getSceneIdName(c.id));
        made.clear();
        told.clear();
        levelUpShownOn.clear();
        const SceneValue data = dataNamed("data");
        // The result is held for the rest of the pass, since the check further down needs to know
        // whether it is null.
        std::shared_ptr<void> returned = GameGlobal::getInstance().setCurrentScene(c.id, data);

        // Fatal rather than expected, because the lines that follow index made[0].
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].id, c.id);
        EXPECT_EQ(made[0].data, c.getsData ? data : SceneValue()) << "the screen got the wrong data";
        EXPECT_EQ(g_scenesequence->getEndSceneId(), std::make_pair(c.id, data)) << "the history keeps what was given";
        if (c.tutorialTold) {
            // ...and holds the new entry already when the tutorial hears of the scene.
            EXPECT_THAT(told, ElementsAre(std::make_pair(made[0].scene.lock().get(), c.id)));
        } else {
            EXPECT_THAT(told, IsEmpty());
        }
        EXPECT_EQ(returned != nullptr, c.id == GAME_BATTLE_SCENE) << "only the battle comes back to its caller";
        EXPECT_EQ(levelUpShownOn.size(), c.id == GAME_BATTLE_RESULT_SCENE ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(made[0].scene.lock()->getKeyReleasedHandler()), c.id != GAME_BATTLE_SCENE)
            << "every scene but the battle's gets the back-key hook";

        // The scene exists and is recorded as soon as setCurrentScene returns, yet the old one is
        // still running. Code that switches can therefore finish its work before its own scene is
        // replaced on the next frame.
        EXPECT_NE(game->runningScene(), made[0].scene.lock().get()) << "the switch waits for the next frame";
        game->frames(1);
        EXPECT_EQ(game->runningScene(), made[0].scene.lock().get());
        EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), c.id);
    }
}

// Covers refusal on both routes, switching and pushing, and then offers LOGIN to the history
// directly, which shows that the history itself turns it away and does not depend on the switcher
// for that.
TEST_F(SceneHistoryTest, IdsWithoutAScreenAreRefusedAndLoginIsNeverRecorded) {
    std::string log;
    engine::setLogSink([&log](std::string_view line) { log += std::string(line) + "\n"; });
    // The casts give the braced list a single element type; enumerators mixed with plain integers
    // would not deduce.
    for (int id : {static_cast<int>(LOGIN), static_cast<int>(ACTIVITIES_SCENE), static_cast<int>(SINGIN_SCENE),
                   static_cast<int>(OPTIONS_SCENE), 0, 24}) {
        GameGlobal::getInstance().setCurrentScene(id, true);
        GameGlobal::getInstance().setPushScene(id);
    }
    // Home does have a screen, so this refusal comes from the push rule alone and gets a log line
    // of its own.
    GameGlobal::getInstance().setPushScene(HOME_PAGE_SCENE); // only the two hero screens are pushed
    g_scenesequence->addScene(LOGIN, nullptr);
    game->frames(1);
    EXPECT_THAT(made, IsEmpty());
    EXPECT_THAT(history(), IsEmpty());
    // A frame has run by now, so a switch that was wrongly accepted would have replaced the title.
    EXPECT_EQ(game->runningScene()->getName(), "title");
    // A caller's error, said in the log.
    EXPECT_THAT(log, ::testing::HasSubstr("setCurrentScene: scene id 11 has no screen"));
    EXPECT_THAT(log, ::testing::HasSubstr("setPushScene: scene id 5 is never pushed"));
}

TEST_F(SceneHistoryTest, ASwitchStartsTheHomeMusicOnlyInSilence) {
    // Counts recorded starts of the looping home track, not whether it is playing now. A restart
    // would raise the count even though the sound would be the same.
    auto playedHome = [this] {
        int n = 0;
        for (auto& r : game->audio().records())
            n += r.kind == engine::AudioRecord::Kind::PlayMusic && r.file == "res/sound/shouye.mp3" && r.loop;
        return n;
    };
    GameGlobal::getInstance().setCurrentScene(HOME_PAGE_SCENE);
    EXPECT_EQ(playedHome(), 1);
    // Some other music, from a file that exists (the recording back end only needs it found).
    const std::string login = game->writablePath() + "denglu_music_x.mp3";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before playMusic looks for it.
    std::ofstream(login) << "ID3";
    engine::AudioEngine::getInstance().playMusic(login);
    // Without this the next check would prove nothing: were the track not playing, a switch would
    // be right to start the home music.
    ASSERT_TRUE(engine::AudioEngine::getInstance().isMusicPlaying());
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE);
    EXPECT_EQ(playedHome(), 1) << "music that plays goes on";
    engine::AudioEngine::getInstance().stopMusic();
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE);
    EXPECT_EQ(playedHome(), 2);
}

// A push leaves home underneath and a pop brings the same object back, which is why the scene
// pointers are compared and not only the ids.
TEST_F(SceneHistoryTest, APushedHeroScreenAddsOneEntryAndItsPopRemovesIt) {
    GameGlobal::getInstance().setCurrentScene(HOME_PAGE_SCENE, true);
    game->frames(1);
    // A raw pointer is enough, since home stays on the stack while the other scene is over it.
    engine::Scene* home = game->runningScene();
    for (int id : {static_cast<int>(GENERALS_LIST), static_cast<int>(GENERALS_DETAILS)}) {
        SCOPED_TRACE(getSceneIdName(id));
        made.clear();
        told.clear();
        GameGlobal::getInstance().setPushScene(id, dataNamed("pick"));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(nameOf(made[0].data), "pick");
        EXPECT_THAT(history(), ElementsAre(Shown{id, "pick"}, Shown{HOME_PAGE_SCENE, "true"}));
        // The tutorial hears of the pushed scene before the history records it.
        EXPECT_THAT(told, ElementsAre(std::make_pair(made[0].scene.lock().get(), HOME_PAGE_SCENE)));
        game->frames(1);
        EXPECT_EQ(game->runningScene(), made[0].scene.lock().get());
        // The depth counts the scenes waiting below the running one: 1 here for home, and 0 when
        // home runs alone.
        EXPECT_EQ(engine::Director::getInstance().getSceneStackDepth(), 1u);
        EXPECT_FALSE(made[0].scene.lock()->getKeyReleasedHandler()) << "a pushed scene has no back-key hook";

        GameGlobal::getInstance().setPopScene();
        game->frames(1);
        EXPECT_EQ(game->runningScene(), home);
        EXPECT_THAT(history(), ElementsAre(Shown{HOME_PAGE_SCENE, "true"}));
    }
}

// Looks for leaks that one trip would hide. A single scene left behind per trip would give a depth
// of 100 after the first way instead of 0.
TEST_F(SceneHistoryTest, AHundredRoundTripsThroughThePushedHeroScreensLeaveTheStackAsItWas) {
    auto& director = engine::Director::getInstance();
    auto& switcher = GameGlobal::getInstance();
    switcher.setCurrentScene(HOME_PAGE_SCENE, true);
    game->frames(1);
    ASSERT_EQ(director.getSceneStackDepth(), 0u);
    // Every way back from a pushed screen: its own pop, and the top bar's Back, which switches.
    const struct Way {
        const char* what;
        // Ids pushed in order, so the last one ends on top. The pops and then the Backs must
        // together undo them, for example two pushes against one pop and one Back.
        std::vector<int> pushes;
        int pops, backs;
    } ways[] = {
        {"the list, popped", {GENERALS_LIST}, 1, 0},
        {"the list, Back", {GENERALS_LIST}, 0, 1},
        {"details over the list, popped twice", {GENERALS_LIST, GENERALS_DETAILS}, 2, 0},
        {"details over the list, Back twice", {GENERALS_LIST, GENERALS_DETAILS}, 0, 2},
        {"details over the list, popped then Back", {GENERALS_LIST, GENERALS_DETAILS}, 1, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Taken anew for each way, because the ways that use Back lengthen the history and the
        // next way must be measured from there.
        const std::vector<Shown> atHome = history();
        for (int trip = 0; trip < 100; ++trip) {
            for (int id : way.pushes) {
                switcher.setPushScene(id, dataNamed("pick"));
                game->frames(1);
            }
            for (int i = 0; i < way.pops; ++i) {
                switcher.setPopScene();
                game->frames(1);
            }
            for (int i = 0; i < way.backs; ++i) {
                // Back makes a new screen through a switch instead of uncovering the one below, so
                // the stack has to be emptied by the switch itself.
                g_scenesequence->showLastScene();
                game->frames(1);
            }
        }
        EXPECT_EQ(director.getSceneStackDepth(), 0u);
        EXPECT_EQ(GameGlobal::getInstance().getCurrentSceneId(), HOME_PAGE_SCENE);
        // A pop takes its entry back; Back to home records home anew each time, as a switch to home does.
        if (way.backs == 0) {
            EXPECT_EQ(history(), atHome);
        }
        ASSERT_FALSE(history().empty());
        EXPECT_EQ(history().front().first, HOME_PAGE_SCENE);
    }
    // What left the stack is gone, not only hidden: the screens made on the way are all let go.
    made.erase(std::remove_if(made.begin(), made.end(), [](const Made& m) { return m.scene.expired(); }), made.end());
    EXPECT_EQ(made.size(), 1u) << "only the home on screen is still alive";
}

// A switch and a pop treat the lock differently. The tabs are held in a vector throughout, so a
// tab that goes quiet does so because its registration is gone, not because the button died.
TEST_F(SceneHistoryTest, ASwitchEmptiesTheSingleTouchLockAndAPopOnlyFreesIt) {
    // Two tabs of a bar under the lock, counting the events their handlers get.
    std::map<std::string, int> events;
    std::vector<engine::ui::ButtonPtr> tabs;
    for (const char* name : {"tab_a", "tab_b"}) {
        auto tab = engine::ui::Button::create();
        tab->setName(name);
        setNodeTouchHandle(tab.get(), [&events](engine::ui::Widget* w, engine::TouchPhase) { ++events[w->getName()]; });
        tabs.push_back(tab);
    }
    // Sends only the beginning of a touch and no end, so the first tab pressed keeps the lock
    // until a pop or a switch takes it away.
    auto press = [&](int i) { nodeHandleCallback(tabs[static_cast<std::size_t>(i)].get(), engine::TouchPhase::Began); };

    GameGlobal::getInstance().setPushScene(GENERALS_LIST);
    press(0);
    press(1);
    EXPECT_EQ(events["tab_b"], 0) << "tab a holds the lock";
    GameGlobal::getInstance().setPopScene();
    // The same tab that was just shut out now gets its event without being registered again, so
    // the pop released the holder but kept the handlers.
    press(1);
    EXPECT_EQ(events["tab_b"], 1) << "the pop frees the lock and keeps the tabs";

    GameGlobal::getInstance().setCurrentScene(MALL_SCENE);
    // Reading events["tab_b"] above inserted entries into the map, so it must be emptied before
    // empty() can mean that no handler ran.
    events.clear();
    press(0);
    press(1);
    EXPECT_TRUE(events.empty()) << "a switch empties the registry";
}

// Each case fills a history, answers the battle questions through hooks, takes one way back and
// compares the resulting history, screens, requests and list flags. The flags show precedence:
// with stageClear and battleEnd both true, the cleared stage wins and only ArmOpen is set. With
// openNew false neither answer counts, and the list is simply shown again with fresh scores.
TEST_F(SceneHistoryTest, TheWaysBack) {
    enum class Way { Back, FromBattle };
    struct Case {
        const char* name;
        std::vector<Shown> before; // newest first
        Way way;
        // The answers the hooks give: whether the battle opened something new, whether stage 101
        // is cleared, and whether its last battle is reached. They matter for FromBattle only; the
        // Back cases leave them false.
        bool openNew = false, stageClear = false, battleEnd = false;
        // Empty means the server answers normally.
        std::optional<int> scoreRefused; // the code a refused score request carries
        // what follows
        std::vector<Shown> after;
        // In the order made. Empty means that the way back must leave the current screen alone, as
        // a refused score does for a plain Back.
        std::vector<Shown> shown; // screens made
        bool scoresFetched = false;
        // Flags expected on the list afterwards. The case with hero details in its history ends on
        // the chapter map like the cleared stage does, but expects neither flag, so the
        // destination alone does not imply the animation.
        bool armOpen = false, lastBoss = false;
    } cases[] = {
        {"back from a scene recorded twice shows it again",
         {{MALL_SCENE, "2"}, {MALL_SCENE, "1"}},
         Way::Back,
         false,
         false,
         false,
         {},
         {{MALL_SCENE, "1"}},
         {{MALL_SCENE, "1"}}},
        {"back from a battle list hands the chapter map the list's data",
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::Back,
         false,
         false,
         false,
         {},
         {{SELECT_LEVLE, "L"}},
         {{SELECT_LEVLE, "L"}}},
        {"back to a home entry shows home without data",
         {{MALL_SCENE, "2"}, {HOME_PAGE_SCENE, "true"}},
         Way::Back,
         false,
         false,
         false,
         {},
         {{HOME_PAGE_SCENE, ""}, {HOME_PAGE_SCENE, "true"}},
         {{HOME_PAGE_SCENE, ""}}},
        {"back from the only entry leads home",
         {{MALL_SCENE, "2"}},
         Way::Back,
         false,
         false,
         false,
         {},
         {{HOME_PAGE_SCENE, ""}},
         {{HOME_PAGE_SCENE, ""}}},
        {"back on an empty history leads home",
         {},
         Way::Back,
         false,
         false,
         false,
         {},
         {{HOME_PAGE_SCENE, ""}},
         {{HOME_PAGE_SCENE, ""}}},
        {"back to a battle list shows it with fresh scores",
         {{SELECT_Friend, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::Back,
         false,
         false,
         false,
         {},
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {{COMBAT_LEVLE, "L"}},
         true},
        {"a refused score keeps the screen and its entry",
         {{SELECT_Friend, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::Back,
         false,
         false,
         false,
         4003,
         {{SELECT_Friend, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {},
         true},
        {"a battle that cleared the stage opens the chapter map with the stage's animation",
         {{GAME_BATTLE_SCENE, ""},
          {ATTACKCONFIRM, "pre"},
          {SELECT_Friend, "pre"},
          {COMBAT_LEVLE, "L"},
          {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         true,
         true,
         true,
         {},
         {{SELECT_LEVLE, "L"}},
         {{SELECT_LEVLE, "L"}},
         false,
         true},
        {"a cleared stage with no chapter map before its list goes home",
         {{GAME_BATTLE_SCENE, ""}, {ATTACKCONFIRM, "pre"}, {COMBAT_LEVLE, "L"}, {HOME_PAGE_SCENE, "true"}},
         Way::FromBattle,
         true,
         true,
         false,
         {},
         {{HOME_PAGE_SCENE, ""}, {HOME_PAGE_SCENE, "true"}},
         {{HOME_PAGE_SCENE, ""}},
         false,
         true},
        {"a battle that opened the stage's last battle re-shows the list with the boss unveiling",
         {{GAME_BATTLE_SCENE, ""}, {ATTACKCONFIRM, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         true,
         false,
         true,
         {},
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {{COMBAT_LEVLE, "L"}},
         true,
         false,
         true},
        {"a battle that opened an ordinary battle re-shows the list",
         {{GAME_BATTLE_SCENE, ""}, {ATTACKCONFIRM, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         true,
         false,
         false,
         {},
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {{COMBAT_LEVLE, "L"}},
         true},
        {"a battle that advanced nothing re-shows the list and asks nothing else",
         {{GAME_BATTLE_SCENE, ""}, {ATTACKCONFIRM, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         false,
         true,
         true,
         {},
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {{COMBAT_LEVLE, "L"}},
         true},
        {"a battle with hero details second-newest goes one more back",
         {{GAME_BATTLE_SCENE, ""},
          {ATTACKCONFIRM, "pre"},
          {GENERALS_DETAILS, "hero"},
          {COMBAT_LEVLE, "L"},
          {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         true,
         true,
         true,
         {},
         {{SELECT_LEVLE, "L"}},
         {{SELECT_LEVLE, "L"}}},
        {"a battle without a battle list (the tutorial's) empties the history and goes home",
         {{GAME_BATTLE_SCENE, ""}, {MALL_SCENE, "1"}, {HOME_PAGE_SCENE, "true"}},
         Way::FromBattle,
         true,
         true,
         true,
         {},
         {{HOME_PAGE_SCENE, ""}},
         {{HOME_PAGE_SCENE, ""}}},
        {"a refused score after a battle opens the list with the scores it holds, the toast on it",
         {{GAME_BATTLE_SCENE, ""}, {ATTACKCONFIRM, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         Way::FromBattle,
         false,
         false,
         false,
         4003,
         {{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}},
         {{COMBAT_LEVLE, "L"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, made before fill so that "L" in the new history means this
        // object. The copy carries over whatever the previous case left, hence the resets that
        // follow.
        list = std::make_shared<CampaignBattleListData>(*list);
        list->ArmOpen.reset();
        list->lastBoss.reset();
        // Set again because a case that expects ArmOpen also expects the chapter to be cleared,
        // and a missing value must be this case's doing.
        list->nchapter = 1;
        list->battlscore = nullptr;
        tokens.clear();
        fill(c.before);
        made.clear();
        // Otherwise requests sent by earlier cases would appear among this case's words.
        game->server().clearReceivedRequests();
        // The elite flag is checked as well: a question asked about the elite side gets false, so
        // a case expecting progress fails if the wrong side is asked.
        sceneManagerHooks().isBattleOpenNew = [&c](bool elite) { return !elite && c.openNew; };
        sceneManagerHooks().isStageClearByStageId = [&c](long long stage, bool elite) {
            return stage == 101 && !elite && c.stageClear;
        };
        sceneManagerHooks().isBattleEndByStageId = [&c](long long stage) { return stage == 101 && c.battleEnd; };
        // Scripted before the way back is taken, because that call may send the score request at
        // once.
        if (c.scoreRefused) game->server().scriptFault("getBattleScore", Fault::refuse(*c.scoreRefused), 1);

        if (c.way == Way::Back)
            g_scenesequence->showLastScene();
        else
            g_scenesequence->showLastSceneFromFinght();
        settle();

        EXPECT_EQ(history(), c.after);
        EXPECT_EQ(madeScreens(), c.shown);
        // With no screen expected made may be empty, and back() on an empty vector is undefined.
        if (!c.shown.empty()) {
            EXPECT_EQ(game->runningScene(), made.back().scene.lock().get());
        }
        const auto words = game->requestWords();
        // Compares the whole list of requests, so a second score request or an unrelated one fails
        // as much as a missing one.
        EXPECT_EQ(words, c.scoresFetched ? std::vector<std::string>{"getBattleScore"} : std::vector<std::string>{});
        if (c.scoresFetched && !c.scoreRefused) {
            EXPECT_EQ(game->requests()[0].data.value("stage", 0), 101);
            EXPECT_EQ(list->battlscore.value("stage", 0), 101) << "the list keeps the whole reply";
            EXPECT_TRUE(list->battlscore.contains("BattleScore"));
        }
        if (c.scoreRefused) {
            // The toast is given two frames to appear before its text is read, and the 61 frames
            // at the end let it expire so that it cannot show up in a later case's exact match.
            game->frames(2);
            EXPECT_THAT(toasts(), ElementsAre("体力不足，请购买体力"));
            EXPECT_TRUE(list->battlscore.is_null());
            game->frames(61);
        }
        // An unset flag counts as false, so a way back may leave the optional empty or store
        // false.
        EXPECT_EQ(list->ArmOpen.value_or(false), c.armOpen);
        EXPECT_EQ(!list->nchapter.has_value(), c.armOpen) << "the chapter is cleared with ArmOpen";
        EXPECT_EQ(list->lastBoss.value_or(false), c.lastBoss);
    }
}

// Two timings of the same score request: one refused and then tried again, and one overtaken by
// another switch before its reply arrives.
TEST_F(SceneHistoryTest, BackOntoABattleListAfterARefusalOrAfterLeavingElsewhere) {
    // A second Back after a refused score still lands on the battle list, not on the map behind it.
    list->battlscore = nullptr;
    fill({{SELECT_Friend, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}});
    made.clear();
    // The fault covers one request, so the second Back below is answered normally.
    game->server().scriptFault("getBattleScore", Fault::refuse(4003), 1);
    g_scenesequence->showLastScene();
    settle();
    // Long enough for the refusal's toast to come and go before Back is used again.
    game->frames(63);
    g_scenesequence->showLastScene();
    settle();
    EXPECT_EQ(history(), (std::vector<Shown>{{COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}}));
    // One screen for two Backs: the refused one made none, and the history still had SELECT_Friend
    // on top for the second to leave.
    EXPECT_EQ(madeScreens(), (std::vector<Shown>{{COMBAT_LEVLE, "L"}}));

    // The player opened another screen while the scores were out: the reply changes nothing.
    fill({{SELECT_Friend, "pre"}, {COMBAT_LEVLE, "L"}, {SELECT_LEVLE, "map"}});
    made.clear();
    g_scenesequence->showLastScene();
    // Called before any frame runs, so the score reply can only be handled once MALL_SCENE is
    // already the newest entry.
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE, SceneValue(nullptr));
    settle();
    EXPECT_EQ(madeScreens(), (std::vector<Shown>{{MALL_SCENE, ""}}));
    EXPECT_EQ(history().front(), (Shown{MALL_SCENE, ""}));
    // The three filled entries plus the mall. A late reply that still went back would have removed
    // entries or added a screen.
    EXPECT_EQ(history().size(), 4u);
}

// The history pointer is null between a logout and the next login, and switching must cope with
// that: the screen is still asked for, but no entry is written.
TEST_F(SceneHistoryTest, AfterALogoutNothingIsRecordedAndTheNextLoginStartsEmpty) {
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE, 2);
    ASSERT_EQ(g_scenesequence->size(), 1u);
    clearLoginData();
    EXPECT_EQ(g_scenesequence, nullptr);
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE, 3); // unrecorded, and no harm done
    // The instance is fetched again after clearLoginData; neither the entry from before the logout
    // nor the switch made in between may appear in it.
    g_scenesequence = SceneSequence::getInstance();           // the next login's load
    EXPECT_THAT(history(), IsEmpty());
    // Both mall switches left records here, which would hide the single home screen expected next.
    made.clear();
    g_scenesequence->showLastScene();
    EXPECT_THAT(madeScreens(), ElementsAre(Shown{HOME_PAGE_SCENE, ""}));
}

TEST_F(SceneHistoryTest, AScreenObjectLivesWhileItsSceneIsShown) {
    std::weak_ptr<Token> mall;
    // Replaces the fixture's factory for this id so that the screen object can be watched through
    // a weak pointer. Once the factory returns, the ScreenResult it gave is the only thing passing
    // ownership on.
    registerSceneFactory(MALL_SCENE, [&mall](const SceneValue&) {
        auto screen = std::make_shared<Token>("mall");
        auto scene = engine::Scene::create();
        screen->name = "mall";
        mall = screen;
        return ScreenResult{scene, screen};
    });
    GameGlobal::getInstance().setCurrentScene(MALL_SCENE);
    game->frames(1);
    EXPECT_FALSE(mall.expired());
    GameGlobal::getInstance().setPushScene(GENERALS_LIST);
    game->frames(1);
    EXPECT_FALSE(mall.expired()) << "a scene pushed under keeps its screen";
    GameGlobal::getInstance().setPopScene();
    game->frames(1);
    GameGlobal::getInstance().setCurrentScene(HOME_PAGE_SCENE);
    // The switch has been requested but no frame has run. Releasing the screen here would destroy
    // an object whose own method may still be on the call stack; the frame after this lets it go.
    EXPECT_FALSE(mall.expired()) << "the screen that asked for the switch is still running";
    game->frames(1);
    EXPECT_TRUE(mall.expired());
}

TEST_F(SceneHistoryTest, AnIdWithoutAScreenYetOpensAPlaceholderThatNamesIt) {
    // A stand-in that makes no scene counts as no screen: the placeholder names the id.
    registerSceneFactory(HOME_PAGE_SCENE, [](const SceneValue&) { return ScreenResult{}; });
    std::vector<std::string> lines;
    engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    GameGlobal::getInstance().setCurrentScene(HOME_PAGE_SCENE, true);
    game->frames(1);
    // The sink refers to the local vector, so it is detached once the switch is over.
    engine::setLogSink(nullptr);
    registerSceneFactory(HOME_PAGE_SCENE, nullptr);
    EXPECT_TRUE(game->run("expect-text scene_placeholder HOME_PAGE_SCENE (5)")) << game->lastError();
    EXPECT_TRUE(game->run("expect-scene 5")) << game->lastError();
    EXPECT_TRUE(game->run("expect-scene HOME_PAGE_SCENE")) << game->lastError();
    // A failing command is run on purpose: run returns false and leaves its message in lastError,
    // where both the expected and the found scene are given by number and name.
    EXPECT_FALSE(game->run("expect-scene 1"));
    EXPECT_EQ(game->lastError(), "test:1: expect-scene: expected scene 1 (SELECT_LEVLE), found 5 (HOME_PAGE_SCENE)");
    // The placeholder is a screen like others to the history: the id and the data given are
    // recorded although no real screen was made.
    EXPECT_THAT(history(), ElementsAre(Shown{HOME_PAGE_SCENE, "true"}));
}

// No switch has happened yet, so the running scene carries no id the switcher could report, and
// the script's message has to say so instead of naming a scene.
TEST_F(SceneHistoryTest, ScriptsReadTheToastsAndTheSwitchersScene) {
    EXPECT_FALSE(game->run("expect-scene 5"));
    EXPECT_EQ(game->lastError(), "test:1: expect-scene: expected scene 5 (HOME_PAGE_SCENE), found a scene the "
                                 "switcher did not make");
    g_dialogtip->setShow("金币不足，请充值");
    g_dialogtip->setShow("第二条");
    // The toasts are asked for in the reverse of the order they were raised, so expect-toast
    // matches any toast on show and not just the latest. The failure message below lists them
    // oldest first.
    EXPECT_TRUE(game->run("expect-toast 第二条\nexpect-toast 金币不足，请充值")) << game->lastError();
    EXPECT_FALSE(game->run("expect-toast 体力不足"));
    EXPECT_EQ(game->lastError(),
              "test:1: expect-toast: expected a toast showing \"体力不足\", found \"金币不足，请充值\", \"第二条\"");
    // After 60 frames both toasts have expired, and the message changes from a list of texts to
    // "found none".
    EXPECT_TRUE(game->run("frames 60"));
    EXPECT_FALSE(game->run("expect-toast 第二条"));
    EXPECT_EQ(game->lastError(), "test:1: expect-toast: expected a toast showing \"第二条\", found none");
}

} // namespace
} // namespace requests_test
