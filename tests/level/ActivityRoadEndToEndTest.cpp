// A level-20 player's way into the activities against the local server, by its
// clock's weekday: on a Sunday the strip's sand card, both tiles open, the tomb
// hunt's results, its battle list, play, the hire choice, the confirmation and
// the activity battle's start; on a Monday only the tomb hunt and the 魏
// biography open. Asserted by the scenes shown and the requests the server got.
#include "login/LoginFixture.h"

#include "UserData.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "util/ValueFunctions.h"

namespace level_test {
namespace {

using engine::Json;
using login_test::LoginTest;

constexpr std::int64_t kSunday = 1798344000; // noon of a Sunday in the server's day
constexpr std::int64_t kMonday = kSunday + 86400;

class ActivityRoadTest : public LoginTest {
protected:
    static void collect(engine::Node* node, const std::string& name, std::vector<engine::ui::WidgetPtr>& out) {
        if (!node || !node->isVisible()) return;
        for (const auto& child : node->getChildren()) {
            if (child->getName() == name && child->isVisible())
                if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(child)) out.push_back(w);
            collect(child.get(), name, out);
        }
    }
    static std::vector<engine::ui::WidgetPtr> all(const std::string& name) {
        std::vector<engine::ui::WidgetPtr> found;
        collect(engine::Director::getInstance().getRunningScene(), name, found);
        return found;
    }
    void tapNode(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
        game->frames(2);
    }
    // A level-20 player with stamina to spare, on the server and in the client.
    void enterAtLevel20(const std::string& name, std::int64_t now) {
        game->server().clock().set(now);
        registerAndEnter(name, "pass01");
        const std::int64_t userId = initJsonData<std::int64_t>(UserData::getInstance().getUserId(), 0);
        game->server().updateAccount(userId, [](devserver::Account& a) {
            a.player["level"] = 20;
            a.player["stamina"] = 60;
        });
        UserData::getInstance().setUserLevel(20);
        UserData::getInstance().setUserStamina(60);
    }
    // The strip's card of the page (1 campaign, 2 sand battles, 3 biographies), from the chapter map.
    void openMode(int page) {
        run("open-scene SELECT_LEVLE");
        game->frames(3);
        auto view = std::dynamic_pointer_cast<engine::ui::PageView>(visibleWidget("PageView_13")->shared_from_this());
        ASSERT_TRUE(view);
        view->setCurrentPageIndex(std::size_t(page - 1));
        game->frames(1);
        tapNode(view);
        settle();
        game->frames(3);
    }
    std::vector<std::string> tileLabels() const {
        std::vector<std::string> out;
        for (const auto& w : all("Label_5"))
            if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(w)) out.push_back(t->getString());
        return out;
    }
    std::vector<bool> tilesBright() const {
        std::vector<bool> out;
        for (const auto& w : all("Button"))
            if (w->getParent() && w->getTag() >= 1 && w->getTag() <= 4) out.push_back(w->isBright());
        return out;
    }
};

TEST_F(ActivityRoadTest, OnASundayTheTombHuntLeadsFromTheStripIntoItsBattle) {
    enterAtLevel20("sunday01", kSunday);
    openMode(2);
    EXPECT_EQ(count("getActivityLDLimitInfo"), 1u);
    ASSERT_EQ(sceneId(), g_enum_scene_id::FORBIDDEN_AREA);
    game->runFor(1); // the slide-in
    EXPECT_EQ(tileLabels(), (std::vector<std::string>{"今日剩余次数：2/2", "今日剩余次数：2/2"}));
    EXPECT_EQ(tilesBright(), (std::vector<bool>{true, true}));

    tapNode(all("Button").at(0));
    settle();
    game->frames(30);
    EXPECT_EQ(count("getBattleScore"), 1u);
    const Json score = lastRequest("getBattleScore");
    EXPECT_EQ(score["type"], "1");
    EXPECT_EQ(score["stage"], 101);
    EXPECT_EQ(score["userId"], UserData::getInstance().getUserId());
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_COPY_LEVEL);
    const auto names = all("level_name");
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(names[0])->getString(), "古墓寻宝·一") << "lowest id on top";
    const auto covers = all("scene_bg_cave01_hei");
    EXPECT_EQ(covers.size(), 3u) << "the battles needing levels 30, 40 and 50 are covered";
    EXPECT_FALSE(visibleWidget("sweep_button"));

    tapNode(all("play_button").at(0));
    settle();
    game->frames(3);
    EXPECT_EQ(count("getEmployFriend"), 1u);
    ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
    run("tap skip_bt");
    game->frames(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::ATTACKCONFIRM);
    run("tap battle_bt");
    settle();
    game->frames(3);
    EXPECT_EQ(count("userDoActivity"), 1u);
    EXPECT_EQ(lastRequest("userDoActivity")["battleId"], 101001);
    EXPECT_EQ(count("userDoBattle"), 0u);
    EXPECT_GE(count("setCurHeroSet"), 1u);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);
}

TEST_F(ActivityRoadTest, OnAMondayOnlyTheTombHuntAndTheWeiBiographyOpen) {
    enterAtLevel20("monday01", kMonday);
    openMode(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::FORBIDDEN_AREA);
    EXPECT_EQ(tilesBright(), (std::vector<bool>{true, false}));
    EXPECT_EQ(tileLabels(), (std::vector<std::string>{"今日剩余次数：2/2"})) << "a closed tile hides its label";

    openMode(3);
    ASSERT_EQ(sceneId(), g_enum_scene_id::BIOGRAPHIES_SCENE);
    EXPECT_EQ(lastRequest("getActivityLDLimitInfo")["mode_id"], 2);
    EXPECT_EQ(tilesBright(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(tileLabels(), (std::vector<std::string>{"今日剩余次数：5/5"}));
}

} // namespace
} // namespace level_test
