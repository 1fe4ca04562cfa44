// The hired-hero choice as a new player meets it against the local server:
// which rows it builds in which order, what a tap on each does, the fee
// pop-up's refusals in their order, the refresh guard and the grid's growth.
#include "login/LoginFixture.h"

#include <cmath>

#include "UserData.h"
#include "base/BaseGenerals.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "manager/ManagerFightConfig.h"
#include "ui/level/PreBattleData.h"
#include "ui/level/SelectFriends.h"

namespace level_test {
namespace {

using engine::Json;
using login_test::LoginTest;

// A server hero record as another player's roster keeps it.
Json heroRecord(int id, int level) {
    Json r{{"heroid", id}, {"grade", "white"}, {"star", 1}, {"level", level}, {"exp", 0}, {"hp", 700},
           {"ap", 70},     {"dp", 30},         {"luck", 6}, {"attack_speed", 1.6}, {"defense_sustain", 1}};
    for (int i = 1; i <= 6; ++i)
        r["equipment_" + std::to_string(i)] = 0;
    for (int i = 1; i <= 4; ++i)
        r["skill_" + std::to_string(i)] = 1;
    return r;
}

class SelectFriendsTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        registerAndEnter("hirer01", "pass01");
        // The screen object and whatever the confirmation is opened with.
        registerSceneFactory(g_enum_scene_id::SELECT_Friend, [this](const SceneValue& v) {
            ScreenResult r = SelectFriends::makeScreen(v);
            screen = std::static_pointer_cast<SelectFriends>(r.screen);
            return r;
        });
        registerSceneFactory(g_enum_scene_id::ATTACKCONFIRM, [this](const SceneValue& v) {
            confirmed = v.as<PreBattleData>();
            return ScreenResult{engine::Scene::create(), nullptr};
        });
    }
    void TearDown() override {
        registerSceneFactory(g_enum_scene_id::SELECT_Friend, nullptr);
        registerSceneFactory(g_enum_scene_id::ATTACKCONFIRM, nullptr);
        screen.reset();
        LoginTest::TearDown();
    }

    // Another account posting these heroes (id, level) for hire.
    std::int64_t poster(const std::string& name, const std::vector<std::pair<int, int>>& heroes) {
        auto keys = game->server().createAccount(name, "pw1234");
        EXPECT_TRUE(keys);
        Json heros = Json::object();
        Json posted{{"hero_id_1", 0}, {"hero_id_2", 0}};
        for (size_t i = 0; i < heroes.size(); ++i) {
            heros[std::to_string(heroes[i].first)] = heroRecord(heroes[i].first, heroes[i].second);
            posted["hero_id_" + std::to_string(i + 1)] = heroes[i].first;
        }
        game->server().updateAccount(keys->userId, [&](devserver::Account& a) {
            a.player = {{"level", 10}, {"nick", name}, {"heros", heros}, {"employInfo", {{"heros", posted}}}};
        });
        return keys->userId;
    }

    // The battle list's way in: the hire list refreshed, then the choice with the table.
    void open(const Json& stage = {{"id", 101}, {"name", "青石村"}, {"icon", "stage_101"}}) {
        data = std::make_shared<PreBattleData>();
        data->tStage = stage;
        data->tBattle = {{"id", 10101}, {"name", "山道伏兵"}};
        data->lastBoss = true;
        g_managerfinghtconfig->setFriendsData(
            [d = data] { GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_Friend, d); });
        settle();
        game->frames(3);
        ASSERT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
        ASSERT_TRUE(screen);
    }
    std::vector<int> rowIds() const {
        std::vector<int> ids;
        for (const auto& r : screen->getRows())
            ids.push_back(r.hero->getId());
        return ids;
    }
    engine::ui::WidgetPtr rowWidget(size_t i) const { return screen->getRows().at(i).widget.lock(); }
    std::string rowText(size_t i, const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(rowWidget(i), name));
        return t ? t->getString() : "<none>";
    }
    bool rowShows(size_t i, const std::string& name) const {
        auto w = engine::ui::Helper::seekWidgetByName(rowWidget(i), name);
        return w && w->isVisible();
    }
    void tapNode(const engine::NodePtr& node) {
        ASSERT_TRUE(node);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y));
        game->frames(2);
    }
    void tapRow(size_t i) { tapNode(rowWidget(i)); }
    long long ownId() const { return initJsonData<long long>(UserData::getInstance().getUserId(), 0); }

    std::shared_ptr<SelectFriends> screen;
    std::shared_ptr<PreBattleData> data;
    std::shared_ptr<PreBattleData> confirmed;
};

TEST(SelectFriendsRules, TheGridAndTheRefusals) {
    // Rows three a line from the top of the inner area.
    struct Place {
        int k;
        float x, y;
    } places[] = {{1, 20, 846 - 270}, {2, 240, 846 - 270}, {3, 460, 846 - 270}, {4, 20, 846 - 540}, {10, 20, 846 - 1080}};
    for (const Place& p : places) {
        EXPECT_EQ(SelectFriends::rowPosition(p.k, 846).x, p.x) << p.k;
        EXPECT_EQ(SelectFriends::rowPosition(p.k, 846).y, p.y) << p.k;
    }
    // Nine entries keep the layout's size; each line beyond the third adds 270.
    struct Grow {
        int n;
        float height; // 0: not grown
    } grows[] = {{0, 0}, {9, 0}, {10, 846 + 270}, {12, 846 + 270}, {13, 846 + 540}};
    for (const Grow& g : grows) {
        auto size = SelectFriends::grownInnerSize(g.n);
        EXPECT_EQ(size.has_value(), g.height > 0) << g.n;
        if (size) {
            EXPECT_EQ(size->height, g.height) << g.n;
            EXPECT_EQ(size->width, 695) << g.n;
        }
    }
    // The same hero before the gold; a fee equal to the gold goes ahead.
    struct Refusal {
        bool taken;
        long long fee, gold;
        const char* toast;
    } refusals[] = {{true, 100, 1000, "不可使用相同武将出战"},
                    {true, 5000, 0, "不可使用相同武将出战"},
                    {false, 501, 500, "金币不足，无法雇佣"},
                    {false, 500, 500, nullptr},
                    {false, 0, 0, nullptr}};
    for (const Refusal& r : refusals) {
        const char* got = SelectFriends::hireRefusal(r.taken, r.fee, r.gold);
        EXPECT_STREQ(got ? got : "", r.toast ? r.toast : "") << r.fee << " " << r.gold;
    }
}

TEST_F(SelectFriendsTest, GarrisonRowsComeFirstAndEachRowKnowsWhetherItsHeroIsTaken) {
    const std::int64_t bob = poster("bob01", {{101, 5}, {110, 6}});
    UserData::getInstance().setUserGold(500);
    // 104 stands in the new player's first formation; 999 is no hero of the roster.
    g_managerfinghtconfig->setGeneralsData({{"hero_id_1", 104}, {"hero_id_2", 999}});
    std::vector<std::string> lines;
    engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    open();
    engine::setLogSink(nullptr);

    EXPECT_EQ(rowIds(), (std::vector<int>{104, 101, 110, 102, 105, 108}));
    const bool taken[] = {true, true, false, false, false, false};
    for (size_t i = 0; i < screen->getRows().size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = screen->getRows()[i];
        EXPECT_EQ(row.kind, i == 0 ? SelectFriends::GUARD : SelectFriends::HIRE);
        EXPECT_EQ(row.taken, taken[i]);
        const engine::Vec2 at = SelectFriends::rowPosition(int(i) + 1, screen->getListView()->getInnerContainerSize().height);
        EXPECT_EQ(rowWidget(i)->getPosition().x, at.x);
        EXPECT_EQ(rowWidget(i)->getPosition().y, at.y);
    }
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("garrison hero 999")));
    // The garrison row: free, owned by the garrison; hire rows: the fee and the owner.
    EXPECT_EQ(rowText(0, "partner_player_name"), "镇守武将");
    EXPECT_TRUE(rowShows(0, "wufeiyong"));
    EXPECT_FALSE(rowShows(0, "guyongjinbi"));
    EXPECT_EQ(rowText(1, "partner_player_name"), "bob01");
    EXPECT_EQ(screen->getRows()[1].entry.pid, bob);
    EXPECT_TRUE(rowShows(1, "guyongjinbi"));
    EXPECT_FALSE(rowShows(1, "wufeiyong"));
    // A fee equal to the gold stays its colour; one above it turns red.
    auto fee = [&](size_t i) {
        return std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(rowWidget(i), "jinbi_number"));
    };
    EXPECT_EQ(fee(1)->getString(), "500");
    EXPECT_NE(fee(1)->getTextColor().g, 0);
    EXPECT_EQ(fee(2)->getString(), "600");
    EXPECT_EQ(fee(2)->getTextColor().r, 255);
    EXPECT_EQ(fee(2)->getTextColor().g, 0);
    EXPECT_EQ(fee(2)->getTextColor().b, 0);
    // The stars of a 1-star hero: the first shown, the rest hidden.
    EXPECT_TRUE(rowShows(3, "star_1"));
    EXPECT_FALSE(rowShows(3, "star_2"));
    // The battle list shown again from the history does not replay its unveiling.
    EXPECT_EQ(data->lastBoss, std::optional<bool>(false));
    EXPECT_EQ(textOf("level_name"), "青石村");

    // A taken garrison hero is refused on the spot.
    tapRow(0);
    EXPECT_THAT(toasts(), ::testing::Contains("不可使用相同武将出战"));
    EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
}

TEST_F(SelectFriendsTest, TheFeePopUpRefusesTheSameHeroFirstThenTooLittleGold) {
    const std::int64_t bob = poster("bob02", {{101, 5}, {110, 6}});
    struct Case {
        const char* what;
        size_t row; // 0: bob's 101 (in the formation), 1: bob's 110 (fee 600)
        long long gold;
        const char* toast; // nullptr: the confirmation opens
    } cases[] = {
        {"a taken hero, affordable", 0, 10000, "不可使用相同武将出战"},
        {"a taken hero, unaffordable", 0, 0, "不可使用相同武将出战"},
        {"one gold short", 1, 599, "金币不足，无法雇佣"},
        {"the fee equal to the gold", 1, 600, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game->frames(2);
        confirmed.reset();
        UserData::getInstance().setUserGold(c.gold);
        open();
        tapRow(c.row);
        ASSERT_TRUE(find("upgrade_bg")) << "no pop-up";
        EXPECT_EQ(textOf("shuliang"), c.row == 0 ? "500" : "600");
        EXPECT_EQ(textOf("yonghuming"), "bob02");
        game->advanceClock(5); // past the row's and OK's guards
        run("tap OK");
        game->frames(3);
        if (c.toast) {
            EXPECT_THAT(toasts(), ::testing::Contains(c.toast));
            EXPECT_TRUE(find("upgrade_bg")) << "the pop-up stays open";
            EXPECT_EQ(sceneId(), g_enum_scene_id::SELECT_Friend);
            EXPECT_FALSE(confirmed);
        } else {
            EXPECT_THAT(toasts(), ::testing::IsEmpty());
            ASSERT_TRUE(confirmed);
            EXPECT_EQ(confirmed, data); // the very table the history holds
            ASSERT_TRUE(confirmed->friendHero);
            EXPECT_EQ(confirmed->friendHero->getId(), 110);
            EXPECT_EQ(confirmed->nHirePrice, 600);
            EXPECT_EQ(confirmed->pid, bob);
            EXPECT_EQ(UserData::getInstance().getUserGold(), 600) << "no gold is spent here";
        }
    }
}

TEST_F(SelectFriendsTest, AFreeGarrisonHeroGoesOnWithTheOwnIdAndSkipClearsTheChoice) {
    // Formation 2 is empty, so the garrison hero 104 is not taken there.
    g_managerfinghtconfig->setCurrentFightIndex(2);
    g_managerfinghtconfig->setGeneralsData({{"hero_id_1", 104}, {"hero_id_2", 0}});
    open();
    ASSERT_EQ(screen->getRows().size(), 4u);
    EXPECT_FALSE(screen->getRows()[0].taken);
    tapRow(0);
    ASSERT_TRUE(confirmed);
    ASSERT_TRUE(confirmed->friendHero);
    EXPECT_EQ(confirmed->friendHero->getId(), 104);
    EXPECT_EQ(confirmed->nHirePrice, 0);
    EXPECT_EQ(confirmed->pid, ownId());
    EXPECT_FALSE(wordsSent().empty());
    EXPECT_EQ(count("userDoBattle"), 0u);

    // Back from the confirmation: the same table, still holding the choice, until skip clears it.
    data->nHirePrice = 300; // as a hire would have left it
    GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_Friend, SceneValue(data));
    game->frames(3);
    confirmed.reset();
    run("tap skip_bt");
    game->frames(2);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed, data);
    EXPECT_FALSE(confirmed->friendHero);
    EXPECT_EQ(confirmed->nHirePrice, 0);
}

TEST_F(SelectFriendsTest, TenEntriesGrowTheGridALineAndLetItBounce) {
    poster("bob03", {{102, 3}, {103, 3}});
    poster("carol03", {{105, 3}, {106, 3}});
    poster("dave03", {{109, 3}, {110, 3}});
    open(); // six posted heroes and three robots
    EXPECT_EQ(screen->getRows().size(), 9u);
    EXPECT_EQ(screen->getListView()->getInnerContainerSize().height, screen->getListView()->getContentSize().height);
    EXPECT_FALSE(screen->getListView()->isBounceEnabled());

    g_managerfinghtconfig->setGeneralsData({{"hero_id_1", 104}, {"hero_id_2", 0}});
    open();
    EXPECT_EQ(screen->getRows().size(), 10u);
    EXPECT_EQ(screen->getListView()->getInnerContainerSize().width, 695);
    EXPECT_EQ(screen->getListView()->getInnerContainerSize().height, 846 + 270);
    EXPECT_TRUE(screen->getListView()->isBounceEnabled());
    // The tenth row opens the fourth line at the left.
    EXPECT_EQ(rowWidget(9)->getPosition().x, 20);
    EXPECT_EQ(rowWidget(9)->getPosition().y, 846 + 270 - 4 * 270);
}

TEST_F(SelectFriendsTest, ASecondRefreshWithinThreeSecondsOnlyShowsItsToast) {
    open();
    const std::size_t before = count("getEmployFriend");
    // Waiting for a reply runs frames, and frames move the clock: the presses are timed from the first, which
    // starts a whole second, so that the frames of its own tap cannot carry its stamp into the next second.
    const double first = std::floor(game->clock().wallTime()) + 1;
    game->clock().set(first);
    run("tap generals_refresh");
    settle();
    EXPECT_EQ(count("getEmployFriend"), before + 1);
    EXPECT_EQ(screen->getRows().size(), 3u);
    game->clock().set(first + 2);
    run("tap generals_refresh");
    settle();
    EXPECT_EQ(count("getEmployFriend"), before + 1);
    EXPECT_THAT(toasts(), ::testing::Contains("刷新过于频繁，请稍后"));
    game->runFor(2); // the toasts go
    game->clock().set(std::floor(first) + 3);
    run("tap generals_refresh");
    settle();
    EXPECT_EQ(count("getEmployFriend"), before + 2);
}

TEST_F(SelectFriendsTest, TheActivityRoadTitlesTheChoiceWithTheBattlesName) {
    open({{"id", 103}, {"icon", "activity_103"}, {"activities", 1}});
    EXPECT_EQ(textOf("level_name"), "山道伏兵");
}

} // namespace
} // namespace level_test
