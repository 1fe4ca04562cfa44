// A player against the local server, as a new player would go: the state set
// in the server before the login (level 10, 30 souls of 赤霄), the login
// panel, home, the inventory, its bottom bar's hero button, every tab of the
// list; a summon the server accepts and one it refuses; a garrison posting and
// its withdrawal; the inventory's tabs, a cell and a goods icon's details; the
// set editor picking into set 2, and a set the server refuses shown put back.
#include <gmock/gmock.h>

#include "engine/anim/Armature.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "login/LoginFixture.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerWeapon.h"
#include "util/IconFunctions.h"

namespace herolist_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr int kGarrisonTask = 7;

class HeroScreensEndToEndTest : public login_test::LoginTest {
protected:
    void TearDown() override {
        ManagerTask::clear();
        LoginTest::TearDown();
    }
    template <class T = engine::ui::Widget> static std::shared_ptr<T> widget(const std::string& name) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene
                   ? std::dynamic_pointer_cast<T>(engine::ui::Helper::seekWidgetByName(scene->shared_from_this(), name))
                   : nullptr;
    }
    // The ids of the hero list's rows: owned as they are, to summon negated, 0 the separator.
    static std::vector<int> rows() {
        std::vector<int> ids;
        auto list = widget<engine::ui::ListView>("listview_1");
        for (const auto& item : list->getItems()) {
            const int id = initJsonData<int>(item->getUserValue("n_id"), 0);
            ids.push_back(initJsonData<int>(item->getUserValue("n_show_type"), 0) == 3 ? -id : id);
        }
        return ids;
    }
    Json serverPlayer() {
        Json player;
        game->server().updateAccount(userId, [&](devserver::Account& a) { player = a.player; });
        return player;
    }
    void untilAnswered() {
        // A hang guard, generous for a loaded machine.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (engine::HttpClient::getInstance().pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a request never completed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game->frames(1);
        }
    }
    std::int64_t userId = 0;
};

TEST_F(HeroScreensEndToEndTest, AGarrisonLevelPlayerSummonsPostsBrowsesAndEditsASet) {
    setIpAndPort("127.0.0.1", game->server().ports().game);
    Json login;
    auto ask = [&](int api, const Json& fields) {
        sendFinlaHttpJson(
            api, fields, [&](bool ok, const Json& reply) { login = ok ? reply : Json(); }, false, false);
        settle();
    };
    ask(g_enum_http_api_id::REGISTER, {{"name", "hero02"}, {"pwd", "pass02"}});
    ask(g_enum_http_api_id::LOGIN, {{"name", "hero02"}, {"pwd", "pass02"}});
    userId = login.value("userId", std::int64_t{0});
    ASSERT_GT(userId, 0);
    ASSERT_TRUE(game->server().updateAccount(userId, [](devserver::Account& a) {
        a.player["level"] = 10;
        a.player["guide"] = "111111111";
        a.player["props"]["50102"] = {{"num", 30}};
    }));

    openLoginPanel();
    typeLogin("hero02", "pass02");
    run("tap Button_land");
    loadingToHome();
    settle();
    ASSERT_EQ(g_managergood->getHoldBaseGoogNumById(50102), 30) << "the login carried the souls";

    run("open-scene BACKPACK");
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::BACKPACK);
    run("tap navi_generals_bt");
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
    // The new player's three heroes, then the twelve's other nine; 102 can be summoned.
    for (const char* tab : {"category_fan_bt", "category_bow_bt", "category_spear_bt", "category_sword_bt",
                            "category_sword_bt_0", "category_all_bt"}) {
        SCOPED_TRACE(tab);
        run(std::string("tap ") + tab);
        game->frames(1);
        EXPECT_EQ(widget("zhenshou")->isVisible(), std::string(tab) == "category_sword_bt_0");
    }
    std::vector<int> before = rows();
    ASSERT_EQ(before.size(), 3u + 1 + 9);
    EXPECT_EQ(before[4], -102) << "the one whose souls are there comes first";

    // A refusal first: the souls stay and the button answers again at once.
    game->server().scriptFault("summonHero", devserver::Fault::refuse(8000), 1);
    run("tap-nth Button_can_summon 1");
    untilAnswered();
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(50102), 30);
    EXPECT_EQ(serverPlayer()["props"]["50102"]["num"], 30);
    game->runFor(1.2);

    run("tap-nth Button_can_summon 1");
    untilAnswered();
    ASSERT_EQ(count("summonHero"), 2u);
    EXPECT_TRUE(engine::nodeCast<engine::Armature>(game->runningScene()->getChildByTag(1)));
    game->runFor(1.0);
    ASSERT_TRUE(widget("sure")) << "the card at the burst";
    run("tap sure");
    game->runFor(0.1);
    const std::vector<int> after = rows();
    // Level 1 and 101's attack, as all four: the higher id first.
    EXPECT_THAT(std::vector<int>(after.begin(), after.begin() + 5), ElementsAre(102, 101, 104, 107, 0));
    EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(50102), 0);
    EXPECT_TRUE(serverPlayer()["heros"].contains("102"));
    EXPECT_FALSE(serverPlayer()["props"].contains("50102"));

    // The garrison: a posting counted for today's task, a withdrawal not.
    run("tap category_sword_bt_0");
    run("tap-nth zhenshou_zhuzhen 1");
    untilAnswered();
    run("tap-nth zhenshou_quxiao 1");
    untilAnswered();
    EXPECT_EQ(count("setEmploySelfInfo"), 2u);
    EXPECT_TRUE(g_managerfinghtconfig->getGeneralsData().empty());
    ASSERT_TRUE(g_managertask->getBasetaskById(kGarrisonTask));
    EXPECT_EQ(g_managertask->getBasetaskById(kGarrisonTask)->n_finish_count, 1);
    EXPECT_EQ(serverPlayer()["taskProgress"][std::to_string(kGarrisonTask)], 1);

    // The inventory: its tabs, a cell, and the details a goods icon opens.
    run("tap navi_backpack_button");
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::BACKPACK);
    for (const char* tab : {"equipment", "scroll", "piece", "soul", "consumble", "all"})
        run(std::string("tap ") + tab);
    run("tap-nth canvas_icon 1");
    EXPECT_TRUE(widget("good_pan")->isVisible());
    auto holder = engine::ui::Layout::create();
    holder->setContentSize({100, 100});
    holder->setName("reward_holder");
    game->runningScene()->addChild(holder, 50);
    GoodsIconHandle(g_managergood->getGoodById(60001), holder.get(), 3, game->runningScene());
    run("tap reward_holder");
    game->runFor(0.3);
    EXPECT_EQ(textOf("name"), "小经验丹");

    // The set editor: nothing leads there but its scene id.
    run("open-scene WEAPON_CONFING_INFO");
    game->frames(2);
    widget<engine::ui::PageView>("page_view")->scrollToPage(1);
    game->runFor(0.4);
    run("tap-nth State_bar 4"); // set 2 is empty: its first prompt
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
    run("tap-nth State_bar 1");
    game->frames(2);
    ASSERT_EQ(sceneId(), g_enum_scene_id::WEAPON_CONFING_INFO);
    untilAnswered();
    ASSERT_EQ(count("setHeroSet"), 1u);
    EXPECT_EQ(lastRequest("setHeroSet")["setId"], 2);
    const int picked = lastRequest("setHeroSet")["heroSet"][0].get<int>();
    EXPECT_EQ(serverPlayer()["heroSets"]["2"][0], picked);

    game->server().scriptFault("setHeroSet", devserver::Fault::refuse(5206), 1);
    game->runFor(1.2);
    run("tap-nth State_bar 5");
    game->frames(2);
    run("tap-nth State_bar 2");
    game->frames(2);
    untilAnswered();
    EXPECT_THAT(toasts(), Contains("出战武将设置错误"));
    EXPECT_FALSE(g_managerfinghtconfig->getHeroSet(2)[1].has_value()) << "put back";
    auto page = widget<engine::ui::PageView>("page_view")->getPage(1);
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(engine::ui::Helper::seekWidgetByName(page, "listview"));
    EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(list->getItem(1), "battle_click_bar")->isVisible());
}

} // namespace
} // namespace herolist_test
