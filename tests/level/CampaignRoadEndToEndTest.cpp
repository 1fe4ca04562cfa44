// A new player's way down the campaign road against the local server: the map,
// stage 101's battle list, a robot hired, the confirmation, the battle start,
// the way back from the battle and Back to the map. Asserted by the scenes shown
// and the requests the server received.
#include "login/LoginFixture.h"

#include "SceneSequence.h"
#include "UserData.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

namespace level_test {
namespace {

using engine::Json;
using login_test::LoginTest;

class CampaignRoadTest : public LoginTest {
protected:
    static engine::ui::WidgetPtr nth(const std::string& name, size_t k) {
        std::vector<engine::ui::WidgetPtr> found;
        collect(engine::Director::getInstance().getRunningScene(), name, found);
        return k < found.size() ? found[k] : nullptr;
    }
    static void collect(engine::Node* node, const std::string& name, std::vector<engine::ui::WidgetPtr>& out) {
        if (!node || !node->isVisible()) return;
        for (const auto& child : node->getChildren()) {
            if (child->getName() == name)
                if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(child)) out.push_back(w);
            collect(child.get(), name, out);
        }
    }
    void tapNode(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
        game->frames(2);
    }
};

TEST_F(CampaignRoadTest, ANewPlayerHiresARobotAndStartsTheFirstBattle) {
    registerAndEnter("roader01", "pass01");
    const long long gold = UserData::getInstance().getUserGold();
    run("open-scene SELECT_LEVLE");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_LEVLE);
    EXPECT_FALSE(visibleWidget("Button_lastleft"));
    EXPECT_TRUE(visibleWidget("Button_lastright"));
    EXPECT_TRUE(visibleWidget("jy_elite_bt"));

    // Two taps, one request.
    run("tap stage_icon_1");
    run("tap stage_icon_1");
    settle();
    game->frames(30);
    EXPECT_EQ(count("getBattleScore"), 1u);
    EXPECT_EQ(lastRequest("getBattleScore")["stage"], 101);
    EXPECT_EQ(lastRequest("getBattleScore")["userId"], UserData::getInstance().getUserId());
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    EXPECT_EQ(textOf("level_name"), "1-1-1 山门古道·一");
    EXPECT_EQ(textOf("stamina_cost"), "6");
    EXPECT_FALSE(visibleWidget("Panel_satr"));
    EXPECT_FALSE(visibleWidget("sweep_button")->isBright());

    run("tap play_button");
    settle();
    game->frames(3);
    EXPECT_EQ(count("getEmployFriend"), 1u);
    ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
    // The first robot's row, its pop-up, OK.
    tapNode(nth("partner_item", 0));
    ASSERT_TRUE(visibleWidget("upgrade_bg"));
    const long long fee = std::stoll(textOf("shuliang"));
    game->advanceClock(5);
    run("tap OK");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::ATTACKCONFIRM);
    for (size_t page = 0; page < 5; ++page) {
        auto card = nth("avatar_group_1_4", page);
        ASSERT_TRUE(card) << page;
        EXPECT_FALSE(card->isVisible()) << "the hired hero fills slot 4 on page " << page + 1;
    }

    run("tap battle_bt");
    settle();
    game->frames(3);
    EXPECT_EQ(count("userDoBattle"), 1u);
    const Json sent = lastRequest("userDoBattle");
    EXPECT_EQ(sent["battleId"], 10101);
    EXPECT_EQ(sent["xinshou"], 0);
    EXPECT_EQ(sent["curSet"], 1);
    EXPECT_EQ(sent["pid"], -1);
    EXPECT_EQ(sent["isFriend"], 2);
    EXPECT_TRUE(sent["heroid"].is_number_integer());
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold - fee);
    game->frames(30);

    // Give up through the pause menu once the battle lets the player pause (after its opening): the
    // list after a fresh getBattleScore, the hire choice and the confirmation dropped from the history.
    bool menuOpen = false;
    for (int i = 0; i < 120 && !menuOpen; ++i) {
        game->runFor(0.5);
        menuOpen = game->tap("pause_button") && game->tap("give_up_bt_pause");
    }
    ASSERT_TRUE(menuOpen) << game->lastError();
    run("tap ok_two_give_up");
    settle();
    game->frames(30);
    EXPECT_EQ(count("getBattleScore"), 2u);
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold - fee);
    g_scenesequence->showLastScene();
    settle();
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_LEVLE);
    EXPECT_TRUE(visibleWidget("jy_elite_bt"));
    EXPECT_FALSE(visibleWidget("Button_lastleft"));
}

TEST_F(CampaignRoadTest, TheEliteRoadBuysBackTheDaysChallengesThenHires) {
    registerAndEnter("elite001", "pass01");
    // The server sets the account past stage 101's normal battles and its first elite battle, with
    // today's three challenges of 10104 used; the client learns it as a login would.
    const std::int64_t userId = initJsonData<std::int64_t>(UserData::getInstance().getUserId(), 0);
    const std::int64_t day = (game->server().clock().now() + 8 * 3600) / 86400;
    game->server().updateAccount(userId, [&](devserver::Account& a) {
        a.player["top_battle"] = 10103;
        a.player["top_extra"] = 10104;
        a.player["eliteChallenges"] = {{"10104", {{"stage", 101}, {"day", day}, {"sum", 3}, {"reset", 0}}}};
    });
    UserData::getInstance().setTopBattleId(10201);
    UserData::getInstance().setTopExtraId(10105);
    const long long rmb = UserData::getInstance().getUserRmb();

    run("open-scene SELECT_LEVLE");
    game->frames(3);
    EXPECT_TRUE(visibleWidget("new_tag"));
    run("tap jy_elite_bt");
    // Through the clouds: the elite map is under them once they part.
    game->runFor(1.5);
    EXPECT_TRUE(visibleWidget("ad_elite_bt"));
    run("tap stage_icon_1");
    settle();
    game->frames(30);
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    // 10105 current on top, 10104 cleared below with no challenge left.
    auto card = nth("Enemy1", 0); // the stage's first elite battle, 10104
    ASSERT_TRUE(card);
    auto num = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(card, "num"));
    ASSERT_TRUE(num);
    EXPECT_EQ(num->getString(), "0");
    tapNode(engine::ui::Helper::seekWidgetByName(card, "play_button"));
    EXPECT_NE(textOf("gold_shortage_big").find("20元宝"), std::string::npos);
    run("tap sure_button");
    settle();
    game->frames(3);
    EXPECT_EQ(count("resetEliteCount"), 1u);
    EXPECT_EQ(lastRequest("resetEliteCount")["battleId"], 10104);
    EXPECT_EQ(num->getString(), "3");
    EXPECT_EQ(UserData::getInstance().getUserRmb(), rmb - 20);

    game->runFor(5);
    tapNode(engine::ui::Helper::seekWidgetByName(card, "play_button"));
    settle();
    game->frames(3);
    EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
}

} // namespace
} // namespace level_test
