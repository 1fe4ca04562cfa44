/*
 * Drives the title screen from the start through the cover animation to the login, on the default
 * platform and two channel platforms, and again after a forced logout. The login panel and the
 * server list are replaced through the title hooks, which record their calls in the fixture, and
 * the title's nodes are looked up by name in the running scene. Game time moves the title along,
 * so checks sit just before and just after the cover's first movement ends. The hooks capture the
 * fixture: they are set before a test makes its game and reset after it.
 */
#include <gtest/gtest.h>

#include "GameGlobal.h"
#include "GameMain.h"
#include "TitleHooks.h"
#include "engine/Director.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Widget.h"
#include "manager/ManagerGuide.h"
#include "platform/NativePlatform.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

using velmora::test::TestGame;
using velmora::test::TestGameOptions;

namespace {

// The cover's first movement runs two seconds.
constexpr double kCoverFirstMovement = 2.0;

// A login panel's stand-in: a layer holding the widget whose box pops in.
struct PanelStandIn : Popup {
    // Builds layer, root and box into one chain; the nodes already exist, as their declarations
    // create them before this body runs. The box has the name getPanelName() returns, and the two
    // strings must stay equal for a lookup by that name to reach it.
    PanelStandIn() {
        layer->setName("login_panel");
        box->setName("upgrade_bg_land");
        root->addChild(box);
        layer->addChild(root);
    }
    engine::ui::WidgetPtr getWidget() override { return root; }
    std::string getPanelName() override { return "upgrade_bg_land"; }
    std::string getClosePanelName() override { return ""; }
    engine::LayerPtr layer = engine::Layer::create();
    engine::ui::WidgetPtr root = engine::ui::Widget::create();
    engine::ui::WidgetPtr box = engine::ui::Widget::create();
};

// Stands in for the login panel and the server list, and counts what the title asks of them.
class Title : public ::testing::Test {
protected:
    void SetUp() override {
        titleHooks().createLoginPanel = [this] {
            auto panel = std::make_shared<PanelStandIn>();
            // Held weakly, so a later lock() succeeds only if the title itself keeps the panel's
            // object alive.
            lastPanel = panel;
            ++loginPanels;
            return TitlePanel{panel->layer, panel};
        };
        // Keeps the parent of each request, so a test can check both how often the list was asked
        // for and where it was to go.
        titleHooks().showUIServerList = [this](engine::Node* parent) { serverListParents.push_back(parent); };
    }
    void TearDown() override {
        resetTitleHooks();
        // One test raises this global; lowering it here keeps it from reaching the next test even
        // if an assertion ends that one early.
        isDebug = false;
    }

    // Gives null when no scene runs or no node has the name. The pointer owns nothing and is good
    // only while the node stays in the tree, so tests look nodes up again after a change.
    static engine::Node* find(const std::string& name) {
        auto* scene = engine::Director::getInstance().getRunningScene();
        return scene ? scene->findChildByNameRecursive(name).get() : nullptr;
    }
    // The cast passes null on, so a missing node and a node of another type both come back as
    // null.
    static engine::Armature* cover() { return dynamic_cast<engine::Armature*>(find("fengmiandonghua")); }
    static engine::Node* prompt() { return find("click_to_start_the_game"); }
    static engine::ui::Widget* touchLogin() { return dynamic_cast<engine::ui::Widget*>(find("touch_login")); }
    // Counts below the root and leaves the root itself out. A matching child that has a matching
    // child of its own gives 2: one for itself and one from the recursion.
    static size_t countNamed(const engine::Node* root, const std::string& name) {
        size_t n = 0;
        for (auto& c : root->getChildren())
            n += (c->getName() == name) + countNamed(c.get(), name);
        return n;
    }

    int loginPanels = 0;
    std::weak_ptr<PanelStandIn> lastPanel;
    std::vector<engine::Node*> serverListParents;
};

TEST_F(Title, DefaultPlatformShowsThePromptAfterTheCoverAndOpensOneLoginPanel) {
    TestGame game;
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->getAnimation().getCurrentMovementID(), "Animation1");
    ASSERT_NE(prompt(), nullptr);
    EXPECT_FALSE(prompt()->isVisible());

    // Until the cover's first movement ends there is nothing to tap.
    game.runFor(kCoverFirstMovement - 0.1);
    // At 1.9 seconds the tap widget does not exist yet, so the touch below is delivered but has
    // nothing to open.
    EXPECT_EQ(touchLogin(), nullptr);
    EXPECT_TRUE(game.run("touch 360 640"));
    EXPECT_EQ(loginPanels, 0);

    // Brings the time to 2.1 seconds, just past the end of the first movement, where the title
    // swaps to its second movement and offers the tap.
    game.runFor(0.2);
    ASSERT_NE(touchLogin(), nullptr);
    EXPECT_TRUE(touchLogin()->isTouchEnabled());
    EXPECT_TRUE(prompt()->isVisible());
    EXPECT_EQ(cover()->getAnimation().getCurrentMovementID(), "Animation2");
    EXPECT_TRUE(serverListParents.empty());

    // Pressing alone opens nothing; the release does.
    ASSERT_TRUE(game.press("touch_login")) << game.lastError();
    EXPECT_EQ(loginPanels, 0);
    ASSERT_TRUE(game.release()) << game.lastError();
    EXPECT_EQ(loginPanels, 1);
    engine::Node* panel = find("login_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 2000);
    EXPECT_EQ(panel->getParent(), touchLogin()->getParent()); // on the title layer
    auto standIn = lastPanel.lock();                          // the title keeps the panel's object
    ASSERT_NE(standIn, nullptr);
    EXPECT_LT(standIn->box->getScale(), 1.0f); // and pops its box in from nothing
    game.runFor(0.2);
    EXPECT_FLOAT_EQ(standIn->box->getScale(), 1.0f);
    auto music = game.audio().recordsOf(engine::AudioRecord::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "res/sound/denglu_music_x.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_FALSE(prompt()->isVisible());

    // The second tap finds the widget disabled: no second panel, wherever it lands.
    EXPECT_FALSE(game.tap("touch_login"));
    EXPECT_TRUE(game.run("touch 100 1000"));
    game.runFor(kCoverFirstMovement * 2); // the looping second movement adds nothing either
    EXPECT_EQ(loginPanels, 1);
    // The used widget stays in the scene, disabled, and the looping cover has not added another
    // beside it.
    EXPECT_EQ(countNamed(game.runningScene(), "touch_login"), 1u);
}

TEST_F(Title, ChannelPlatformsOpenTheServerListInsteadAndStartTheirSdk) {
    struct Case {
        int platform;
        const char* sdkCall;
    };
    for (const Case& c :
         {Case{g_n_platform::KT_PLATFORM_UC, "initUC"}, Case{g_n_platform::KT_PLATFORM_MI, "setMiLogin"}}) {
        SCOPED_TRACE(c.platform);
        // The fixture lives through both passes, so its records are set back by hand before each
        // new game.
        serverListParents.clear();
        loginPanels = 0;
        TestGame game(TestGameOptions{.platform = c.platform});
        ASSERT_EQ(g_nativeplatform->getPlatformType(), c.platform);
        // The whole list is compared, so a second SDK call at the start would fail here as well as
        // a wrong one.
        EXPECT_EQ(g_nativeplatform->sdk().calls, (std::vector<ChannelSdkCall>{{c.sdkCall, {}}}));
        EXPECT_TRUE(serverListParents.empty());

        game.runFor(kCoverFirstMovement + 0.1);
        // The start title hands the scene itself to the server list; after a forced logout the
        // parent is the new layer instead.
        EXPECT_EQ(serverListParents, std::vector<engine::Node*>{game.runningScene()});
        ASSERT_NE(touchLogin(), nullptr);
        // The tap widget is made on these platforms too, but disabled and with the prompt hidden,
        // so neither a tap by name nor a touch at its place opens a panel.
        EXPECT_FALSE(touchLogin()->isTouchEnabled());
        EXPECT_FALSE(prompt()->isVisible());
        EXPECT_EQ(cover()->getAnimation().getCurrentMovementID(), "Animation2");

        EXPECT_FALSE(game.tap("touch_login"));
        EXPECT_TRUE(game.run("touch 360 640"));
        EXPECT_EQ(loginPanels, 0);
        EXPECT_TRUE(game.audio().recordsOf(engine::AudioRecord::Kind::PlayMusic).empty());
    }
}

TEST_F(Title, SkipItemShowsOnlyInDebugAndClosesTheTutorial) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // Set before the game is made, so that the title is laid out with this value.
        isDebug = debug;
        TestGame game;
        engine::Node* skip = find("tiaoguo");
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(skip->isVisible(), debug);
        EXPECT_FALSE(ManagerGuide::b_guide_close);

        // Over the full-screen tap widget, the item still takes its own taps.
        game.runFor(kCoverFirstMovement + 0.1);
        // A tap on the hidden item is refused, so the expected result equals the debug flag in
        // both passes.
        EXPECT_EQ(game.tap("tiaoguo"), debug);
        EXPECT_EQ(ManagerGuide::b_guide_close, debug);
        // The tap ends at the item and does not go on to the login widget beneath it.
        EXPECT_EQ(loginPanels, 0);
        auto effects = game.audio().recordsOf(engine::AudioRecord::Kind::PlayEffect);
        ASSERT_EQ(effects.size(), debug ? 1u : 0u);
        if (debug) {
            EXPECT_EQ(effects[0].file, "res/sound/ui.mp3");
        }
    }
}

TEST_F(Title, BackKeyOpensTheUcExitDialogOnlyOnUcAndOnlyOnTheStartTitle) {
    for (int platform :
         {g_n_platform::KT_PLATFORM_DEFAULT, g_n_platform::KT_PLATFORM_MI, g_n_platform::KT_PLATFORM_UC}) {
        SCOPED_TRACE(platform);
        TestGame game(TestGameOptions{.platform = platform});
        // The platform's start call may already be in the list; it is cleared so that what remains
        // comes from the back key.
        g_nativeplatform->sdk().calls.clear();
        ASSERT_TRUE(game.run("key back"));
        game.frames(1);
        std::vector<ChannelSdkCall> want;
        if (platform == g_n_platform::KT_PLATFORM_UC) want.push_back({"setUCExit", {}});
        EXPECT_EQ(g_nativeplatform->sdk().calls, want);

        // The title after a forced logout carries no hook.
        reCreateMainMenu();
        // Lets the new title become the running scene before the key is sent, so the old title's
        // hook cannot answer.
        game.frames(1);
        g_nativeplatform->sdk().calls.clear();
        ASSERT_TRUE(game.run("key back"));
        game.frames(1);
        EXPECT_TRUE(g_nativeplatform->sdk().calls.empty());
    }
}

TEST_F(Title, AfterAForcedLogoutEveryPlatformShowsTheServerListAndDefaultKeepsTheWayToLogin) {
    for (int platform :
         {g_n_platform::KT_PLATFORM_DEFAULT, g_n_platform::KT_PLATFORM_UC, g_n_platform::KT_PLATFORM_MI}) {
        SCOPED_TRACE(platform);
        serverListParents.clear();
        loginPanels = 0;
        TestGame game(TestGameOptions{.platform = platform});
        // Kept for comparing addresses and not dereferenced, since this scene is replaced below.
        engine::Scene* startTitle = game.runningScene();

        engine::LayerPtr layer = reCreateMainMenu();
        ASSERT_NE(layer, nullptr);
        // The list is requested within reCreateMainMenu() itself, before a frame has run, and with
        // the layer it returns as parent.
        EXPECT_EQ(serverListParents, std::vector<engine::Node*>{layer.get()});
        game.frames(1);
        EXPECT_NE(game.runningScene(), startTitle);
        EXPECT_EQ(layer->getParent(), game.runningScene());
        EXPECT_FALSE(game.runningScene()->getKeyReleasedHandler());
        ASSERT_NE(cover(), nullptr);
        EXPECT_EQ(cover()->getAnimation().getCurrentMovementID(), "Animation1");

        // The cover has no movement handler here: its end adds nothing.
        game.runFor(kCoverFirstMovement + 0.1);
        EXPECT_EQ(cover()->getAnimation().getCurrentMovementID(), "Animation1");
        EXPECT_EQ(serverListParents.size(), 1u);

        if (platform == g_n_platform::KT_PLATFORM_DEFAULT) {
            // Not left on the cover with nothing to tap: the prompt shows, and a tap the server
            // list leaves free opens the login panel, once.
            ASSERT_NE(prompt(), nullptr);
            EXPECT_TRUE(prompt()->isVisible());
            ASSERT_NE(touchLogin(), nullptr);
            EXPECT_LT(touchLogin()->getLocalZOrder(), 0); // under whatever the server list adds
            ASSERT_TRUE(game.tap("touch_login")) << game.lastError();
            EXPECT_EQ(loginPanels, 1);
            // The first tap uses the widget up, as on the start title, so the count stays at one.
            EXPECT_FALSE(game.tap("touch_login"));
            EXPECT_EQ(loginPanels, 1);
        } else {
            EXPECT_EQ(touchLogin(), nullptr);
            EXPECT_EQ(prompt(), nullptr);
        }
    }
}

} // namespace
