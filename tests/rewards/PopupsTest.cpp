// The stamina tooltip on the fake clock, over the top bar's stamina box, and
// the player's level-up pop-up with its unlock lines and its ways to close.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/Clock.h"
#include "ui/PhysicalInfo.h"
#include "ui/PlayerUpgrade.h"
#include "ui/TopInfo.h"

namespace rewards_test {
namespace {

class PopupsTest : public RewardsTest {
protected:
    // Recognises the pop-up by a widget inside it, but returns the direct child of the parent,
    // which is the node removeChild takes. The first match wins; null means that no pop-up is
    // open.
    static engine::NodePtr popupIn(engine::Node* parent) {
        for (const auto& child : parent->getChildren())
            if (engine::ui::Helper::seekWidgetByName(child, "player_own_class")) return child;
        return nullptr;
    }
    // Counts the matching direct children, so two stacked pop-ups give 2 where popupIn would show
    // just the first.
    static int popupsIn(engine::Node* parent) {
        int n = 0;
        for (const auto& child : parent->getChildren())
            n += engine::ui::Helper::seekWidgetByName(child, "player_own_class") != nullptr;
        return n;
    }
};

TEST_F(PopupsTest, TheTooltipShowsTheTimeToTheNextStaminaPoint) {
    struct TimeCase {
        const char* what;
        long long stamina, staminaMax;
        long long nextPointIn; // seconds; below 0: already passed
        std::string text;
    };
    // 125 s is 2 min 5 s, and 3725 s adds one hour to it; the hour is not padded. The two zero
    // texts differ on purpose of the check: "00:00:00" belongs to stamina at or above the cap,
    // whatever deadline is stored, and "0:00:00" to a deadline that has passed below the cap.
    const std::vector<TimeCase> cases = {
        {"125 s", 40, 60, 125, "0:02:05"},
        {"an hour, two minutes and five seconds", 40, 60, 3725, "1:02:05"},
        {"at the cap, a deadline still stored", 60, 60, 125, "00:00:00"},
        {"above the cap after a reward", 75, 60, 125, "00:00:00"},
        {"below the cap, the deadline passed", 40, 60, -5, "0:00:00"},
    };
    for (const auto& c : cases) {
        setPlayer(10, c.stamina, c.staminaMax, 0, 0);
        // The argument is the number of seconds from now to the next point, not a point in time.
        g_manageruserdata->setStaminaAddStartTime(c.nextPointIn);
        auto tooltip = PhysicalInfo::create();
        engine::NodePtr layer = tooltip->initUI();
        EXPECT_EQ(textIn(layer, "tilizhi"), c.text) << c.what;
        // initUI has already written the text; a second update with no time passed in between must
        // give the same one.
        tooltip->timeInfo();
        EXPECT_EQ(textIn(layer, "tilizhi"), c.text) << c.what;
    }
}

TEST_F(PopupsTest, HoldingTheStaminaBoxShowsTheTooltipCountingDownUntilRelease) {
    // A plain scene with only the top bar replaces the level selection, which is enough to have a
    // stamina box to hold. The fixture's TearDown unregisters it.
    registerSceneFactory(g_enum_scene_id::SELECT_LEVLE, [](const SceneValue&) {
        auto scene = engine::Scene::create();
        LoadgameUI::getInstance().addTopInfo(scene.get(), g_enum_n_top_info_type::LEVEL_AND_STAMINA);
        return ScreenResult{scene, nullptr};
    });
    open(g_enum_scene_id::SELECT_LEVLE);
    // 40 of 60 keeps the player below the cap; at the cap the tooltip would show a fixed zero
    // instead of counting.
    setPlayer(10, 40, 60, 0, 0);
    g_manageruserdata->setStaminaAddStartTime(125);

    // Only the press is sent here. The finger stays down until the release near the end, and the
    // tooltip has to live that long.
    ASSERT_TRUE(game->press("tili_top_bg")) << game->lastError();
    engine::NodePtr tooltip = game->runningScene()->getChildByName(kPhysicalInfoName);
    ASSERT_TRUE(tooltip) << "the bar asks the hook for the tooltip";
    EXPECT_EQ(textIn(tooltip, "tilizhi"), "0:02:05");
    const long long start = engine::clock().wallSeconds();
    // Runs real frames instead of moving the clock alone, because the text is renewed by the frame
    // update. Two seconds after 125 leave 123, which reads 0:02:03.
    while (engine::clock().wallSeconds() < start + 2)
        game->frames(1);
    EXPECT_EQ(textIn(tooltip, "tilizhi"), "0:02:03") << "it counts by itself every frame";

    // The 2 s of a forced logout: the player data is gone while the scene still shows.
    g_manageruserdata.reset();
    // The tooltip's update keeps running without the player store: it has to get through these
    // frames and leave the last text standing.
    game->frames(3);
    EXPECT_EQ(textIn(tooltip, "tilizhi"), "0:02:03");
    // Creates the store again, so the release below happens with player data present.
    ManagerUserData::getInstance();

    ASSERT_TRUE(game->release());
    game->frames(1);
    EXPECT_FALSE(game->runningScene()->getChildByName(kPhysicalInfoName));
}

TEST_F(PopupsTest, ARiseFromFourToSixShowsOnePopupWithBothLevels) {
    setPlayer(4, 50, 63, 0, 0);
    engine::Node* scene = game->runningScene();
    // Level 4 needs 27, level 5 38: 65 lands on level 6 with nothing left.
    g_manageruserdata->addExp(65, scene);
    // No frame has run since addExp, so the pop-up must be added within that call.
    ASSERT_EQ(popupsIn(scene), 1);
    engine::NodePtr popup = popupIn(scene);
    // The pairs span the whole rise and not its last step: level 4 to 6, stamina 50 to 70, cap 63
    // to 65, hero limit 9 to 11. The new stamina may lie above the new cap.
    EXPECT_EQ(textIn(popup, "po_class_num_be"), "4");
    EXPECT_EQ(textIn(popup, "po_class_num_af"), "6");
    EXPECT_EQ(textIn(popup, "po_physical_num_be"), "50");
    EXPECT_EQ(textIn(popup, "po_physical_num_af"), "70");
    EXPECT_EQ(textIn(popup, "physical_limit_num_be"), "63");
    EXPECT_EQ(textIn(popup, "physical_limit_num_af"), "65");
    EXPECT_EQ(textIn(popup, "po_generals_limit_numbe"), "9");
    EXPECT_EQ(textIn(popup, "po_generals_limit_numaf"), "11");
    // Level 6's row opens nothing: every line's word is "0".
    for (const char* word : {"pending_word_po", "pending_word_po_2", "pending_word_po_3"})
        EXPECT_FALSE(findIn(popup, word)->isVisible()) << word;

    g_manageruserdata->showPlayerUpLevelUI(scene);
    EXPECT_EQ(popupsIn(scene), 1) << "one rise shows one pop-up";
}

TEST_F(PopupsTest, AnUnlockLineShowsOnlyWhenItsWordIsSet) {
    struct LineCase {
        const char* what;
        std::string word, content;
        bool shown;
    };
    // Row i fills unlock line i + 1. The hidden rows carry a content text as well, so that writing
    // it by mistake would be noticed.
    const std::vector<LineCase> lines = {
        {"a first word \"0\"", "0", "不该显示", false},
        {"a word", "新功能", "驻守", true},
        {"an empty word", "", "不该显示", false},
    };
    LevelUpPopupData data;
    data.level = 9;
    data.open_info_1_1 = lines[0].word;
    data.open_info_1_2 = lines[0].content;
    data.open_info_2_1 = lines[1].word;
    data.open_info_2_2 = lines[1].content;
    data.open_info_3_1 = lines[2].word;
    data.open_info_3_2 = lines[2].content;
    // Built straight from the data, with no scene and no level rise, so the words can be chosen
    // freely.
    auto popup = PlayerUpgrade::create();
    popup->init(data);
    const char* words[] = {"pending_word_po", "pending_word_po_2", "pending_word_po_3"};
    const char* contents[] = {"content_po", "content_po_2", "content_po_3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[size_t(i)].what);
        auto word = findIn<engine::ui::Text>(popup->getWidget(), words[i]);
        auto content = findIn<engine::ui::Text>(popup->getWidget(), contents[i]);
        EXPECT_EQ(word->isVisible(), lines[size_t(i)].shown);
        // The content is a child of its word and hidden through it; its own visible flag alone
        // would not tell, so the whole parent chain is asked.
        EXPECT_EQ(content->isVisibleInTree(), lines[size_t(i)].shown) << "the content lies in its word";
        if (lines[size_t(i)].shown) {
            EXPECT_EQ(word->getString(), lines[size_t(i)].word);
            EXPECT_EQ(content->getString(), lines[size_t(i)].content);
        } else {
            EXPECT_EQ(content->getString(), "") << "a hidden line's content is not written";
        }
    }
    EXPECT_EQ(popup->getPanelName(), "player_own_class_upbg");
    EXPECT_EQ(popup->getClosePanelName(), "player_own_class");
}

TEST_F(PopupsTest, TheOkButtonAndTheBackdropCloseThePopupButThePanelDoesNot) {
    struct CloseCase {
        const char* what;
        std::string tap; // a widget name, or "panel" for a touch on the panel itself
        bool closes;
    };
    const std::vector<CloseCase> cases = {
        {"OK", "OK_down_po", true},
        {"the backdrop", "backdrop", true},
        {"the panel", "panel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the player back at level 4 with no experience, so that 27 is exactly one level each
        // round. From level 5, which needs 38, the same 27 would open no pop-up.
        setPlayer(4, 50, 63, 0, 0);
        engine::Node* scene = game->runningScene();
        g_manageruserdata->addExp(27, scene);
        ASSERT_EQ(popupsIn(scene), 1);
        game->frames(12); // the pop-in
        // The backdrop and the panel are touched by screen position, the first near a corner and
        // the second inside the panel; the button is tapped by its name.
        if (c.tap == "backdrop")
            ASSERT_TRUE(game->run("touch 30 60")) << game->lastError();
        else if (c.tap == "panel")
            ASSERT_TRUE(game->run("touch 360 420")) << game->lastError();
        else
            ASSERT_TRUE(game->tap(c.tap)) << game->lastError();
        game->runFor(0.2);
        EXPECT_EQ(popupsIn(scene), c.closes ? 0 : 1);
        // A pop-up that stayed open is taken away by hand, so a following round would again count
        // from zero.
        if (engine::NodePtr left = popupIn(scene)) scene->removeChild(left.get());
    }
}

} // namespace
} // namespace rewards_test
