// The hero list's tabs in both modes: owned rows in level order, the separator
// and the heroes to summon in soul order when browsing, only owned rows when
// picking; the summon rows' counts, bars and buttons; the badge and the six
// slot icons of an owned row; the in-team mark; a pick that is taken and one
// that is refused; the garrison tab's gate; a list the tutorial keeps still.
#include "HeroListFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "ui/hero/GeneralsList.h"
#include "ui/hero/HeroPickRequest.h"

namespace herolist_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One hero of every weapon kind owned; souls of the others: 102 exactly its 30, 105 more (35), 108 one
// short (29), 111 and 112 ten each, none of 103, 106, 109.
PlayerState listState() {
    PlayerState s;
    s.heroes = {heroRecord(101, 12, 100), heroRecord(104, 8, 90), heroRecord(107, 8, 95), heroRecord(110, 8, 95)};
    s.goods = {{50102, 30}, {50105, 35}, {50108, 29}, {50111, 10}, {50112, 10}};
    s.heroSets = {{"1", {101, 104, nullptr}}, {"2", {107, nullptr, nullptr}}};
    return s;
}

std::shared_ptr<HeroPickRequest> pickRequest(std::function<bool(int)> callback, std::optional<int> set = {}) {
    auto r = std::make_shared<HeroPickRequest>();
    r->callback = std::move(callback);
    r->n_finght_config_group_index = set;
    return r;
}

class HeroListTest : public HeroScreensTest {
protected:
    void SetUp() override {
        HeroScreensTest::SetUp();
        load(listState());
        open(g_enum_scene_id::HOME_PAGE_SCENE);
    }
    bool inTeam(int heroId) {
        auto row = rowOf(heroId);
        auto mark = row ? findIn(row, "have_to_battle") : nullptr;
        return mark && mark->isVisible();
    }
};

TEST_F(HeroListTest, EveryTabListsItsKindInBothModes) {
    struct TabCase {
        const char* tab;
        std::vector<int> owned;    // in HOLD order: level, attack, id, each higher first
        std::vector<int> toSummon; // in SUMMON_NO order
    };
    const std::vector<TabCase> tabs = {
        // 107 and 110 tie on level and attack: the higher id first. 102 and 105 can be summoned (102 hits harder);
        // then by souls held, 111 and 112 tied at ten (the higher id first), then the ones without any.
        {"category_all_bt", {101, 110, 107, 104}, {102, 105, 108, 112, 111, 109, 106, 103}},
        {"category_fan_bt", {107}, {108, 109}},
        {"category_bow_bt", {110}, {112, 111}},
        {"category_spear_bt", {104}, {105, 106}},
        {"category_sword_bt", {101}, {102, 103}},
    };
    for (bool picking : {false, true}) {
        SCOPED_TRACE(picking ? "picking" : "browsing");
        if (picking)
            push(g_enum_scene_id::GENERALS_LIST, pickRequest([](int) { return false; }));
        else
            open(g_enum_scene_id::GENERALS_LIST);
        // From the last tab back to the first, so that every tab is left and entered.
        for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) {
            SCOPED_TRACE(it->tab);
            run(std::string("tap ") + it->tab);
            std::vector<int> expected = it->owned;
            if (!picking) {
                expected.push_back(0);
                for (int id : it->toSummon)
                    expected.push_back(-id);
            }
            EXPECT_THAT(rowIds(), ElementsAreArray(expected));
            EXPECT_FALSE(find(it->tab)->isBright()) << "the tab on display is drawn pressed";
        }
        if (picking) GameGlobal::getInstance().setPopScene(), game->frames(2);
    }
}

TEST_F(HeroListTest, ASummonRowShowsItsSoulsItsBarAndWhetherItCanBeSummoned) {
    struct SoulCase {
        int hero;
        const char* held;
        float percent;
        bool bright;
    };
    const std::vector<SoulCase> cases = {
        {105, "35", 100, true},              // more than needed: both counts as they are, a full bar
        {102, "30", 100, true},              // exactly the need
        {108, "29", 29 * 100.f / 30, false}, // one short: dimmed, and still pressable
    };
    open(g_enum_scene_id::GENERALS_LIST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        auto row = rowOf(c.hero);
        ASSERT_TRUE(row);
        EXPECT_EQ(textIn(row, "fraction_summom"), c.held);
        EXPECT_EQ(textIn(row, "base_summom"), "30");
        EXPECT_FLOAT_EQ(findIn<engine::ui::LoadingBar>(row, "progress_summom")->getPercent(), c.percent);
        auto button = findIn(row, "Button_can_summon");
        EXPECT_EQ(button->isBright(), c.bright);
        EXPECT_TRUE(button->isTouchEnabled());
        EXPECT_EQ(initJsonData<bool>(row->getUserValue("b_call_ok"), !c.bright), c.bright);
        EXPECT_EQ(textIn(row, "lv_num_summom"), "0");
        EXPECT_TRUE(findIn(row, "Attribute_wind")->isGrey());
        EXPECT_FALSE(findIn(row, "country_summom")->isGrey());
    }
}

TEST_F(HeroListTest, TheBadgeLightsForEachOfItsTestsAndForNoneOther) {
    struct BadgeCase {
        const char* what;
        Json hero;
        std::vector<std::pair<int, int>> goods;
        bool badge;
    };
    const Json allWorn = {{"equipment_1", 1}, {"equipment_2", 1}, {"equipment_3", 1}, {"equipment_4", 1}};
    const std::vector<BadgeCase> cases = {
        {"every slot worn or empty: a grade-up", heroRecord(101, 5, 80, 1, "white", allWorn), {}, true},
        {"the souls of the next star", heroRecord(101, 5, 80), {{50101, 20}}, true},
        {"souls enough to summon it, not for its star", heroRecord(101, 5, 80, 2), {{50101, 30}}, false},
        {"a piece it can wear", heroRecord(101, 5, 80), {{20111, 1}}, true},
        {"a piece it can have made", heroRecord(101, 5, 80, 1, "green"), {{30211, 1}, {20111, 1}}, true},
        {"nothing at all", heroRecord(101, 5, 80), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.hero};
        s.goods = c.goods;
        load(s);
        open(g_enum_scene_id::GENERALS_LIST);
        auto badge = findIn(rowOf(101), "red_equipment");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->isVisible(), c.badge);
        EXPECT_EQ(badge->getNumberOfRunningActions() > 0, c.badge) << "a lit badge blinks";
    }
}

TEST_F(HeroListTest, EachSlotStateHasItsIcon) {
    struct SlotCase {
        const char* what;
        Json hero;
        std::vector<std::pair<int, int>> goods;
        std::array<std::string, 6> icons;
    };
    const std::vector<SlotCase> cases = {
        // White: 20111 worn, 20120 held and wearable, 20130 and 20140 neither, no piece in slots 5 and 6.
        {"worn, wearable, missing and none",
         heroRecord(101, 3, 80, 1, "white", {{"equipment_1", 1}}),
         {{20120, 1}},
         {"res/icons/goods/equip_20111.png", "plus_green.png", "res/pavoui/images/icon_equipmen_bg.png",
          "res/pavoui/images/icon_equipmen_bg.png", "Lock.png", "Lock.png"}},
        // Green at level 3: 20211 can be made from its plan and 20111, 20220 is held but needs level 5.
        {"makeable and held too early",
         heroRecord(101, 3, 80, 1, "green"),
         {{30211, 1}, {20111, 1}, {20220, 1}},
         {"plus_green.png", "plus_yellow.png", "res/pavoui/images/icon_equipmen_bg.png",
          "res/pavoui/images/icon_equipmen_bg.png", "res/pavoui/images/icon_equipmen_bg.png", "Lock.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {c.hero};
        s.goods = c.goods;
        load(s);
        open(g_enum_scene_id::GENERALS_LIST);
        auto row = rowOf(101);
        ASSERT_TRUE(row);
        for (int slot = 1; slot <= 6; ++slot) {
            auto icon = findIn<engine::ui::ImageView>(row, "content_0" + std::to_string(slot));
            EXPECT_EQ(icon->getImage(), c.icons[size_t(slot - 1)]) << "slot " << slot;
            const bool worn = c.icons[size_t(slot - 1)].find("equip_") != std::string::npos;
            EXPECT_FLOAT_EQ(icon->getScale(), worn ? 0.4f : 1.f) << "slot " << slot;
        }
    }
}

TEST_F(HeroListTest, TheInTeamMarkFollowsSetOneOrTheRequestsSet) {
    open(g_enum_scene_id::GENERALS_LIST);
    EXPECT_TRUE(inTeam(101));
    EXPECT_TRUE(inTeam(104));
    EXPECT_FALSE(inTeam(107));
    EXPECT_FALSE(inTeam(110));

    push(g_enum_scene_id::GENERALS_LIST, pickRequest([](int) { return false; }, 2));
    EXPECT_FALSE(inTeam(101));
    EXPECT_TRUE(inTeam(107));

    GameGlobal::getInstance().setPopScene();
    game->frames(2);
    push(g_enum_scene_id::GENERALS_LIST, pickRequest([](int) { return false; }));
    EXPECT_TRUE(inTeam(101)) << "a request without a set marks set 1";
    EXPECT_FALSE(inTeam(107));
}

TEST_F(HeroListTest, APickTakenPopsTheListAndOneRefusedKeepsItWithTheRowsResting) {
    open(g_enum_scene_id::SELECT_LEVLE);
    engine::Scene* requester = game->runningScene();
    std::vector<int> picked;
    bool take = false;
    push(g_enum_scene_id::GENERALS_LIST, pickRequest([&](int id) {
             picked.push_back(id);
             return take;
         }));
    ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);

    tapNth("State_bar", 2); // 110, second in level order
    game->frames(2);
    EXPECT_THAT(picked, ElementsAre(110));
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST) << "refused: the list stays";

    // Every row rests for three seconds, with the loading toast.
    game->runFor(1.5);
    tapNth("State_bar", 1);
    EXPECT_THAT(picked, ElementsAre(110));
    EXPECT_THAT(toasts(), ::testing::Contains("正在加载中，请稍后..."));
    game->runFor(2.5);

    take = true;
    tapNth("State_bar", 1);
    game->frames(2);
    EXPECT_THAT(picked, ElementsAre(110, 101));
    EXPECT_EQ(game->runningScene(), requester) << "the requester shows again as it was";
    EXPECT_EQ(g_scenesequence->getEndSceneId().first, g_enum_scene_id::SELECT_LEVLE);
}

TEST_F(HeroListTest, BrowsingAnOwnedRowPushesItsDetailsWithTheRostersOwnRecord) {
    open(g_enum_scene_id::GENERALS_LIST);
    tapNth("State_bar", 3); // 107
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_DETAILS);
    auto data = g_scenesequence->getEndSceneId().second.as<GeneralsDetailsData>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->hero, g_managerweapon->getObjectWeaponWidthId(107));
}

TEST_F(HeroListTest, TheGarrisonTabOpensAtItsLevelOnly) {
    struct GateCase {
        int level;
        bool open;
    };
    for (const GateCase& c : {GateCase{9, false}, GateCase{10, true}, GateCase{11, true}}) {
        SCOPED_TRACE(c.level);
        setPlayerLevel(c.level);
        open(g_enum_scene_id::GENERALS_LIST);
        auto gate = find("category_sword_bt_0");
        EXPECT_EQ(gate->isGrey(), !c.open);
        run("tap category_sword_bt_0");
        game->frames(2);
        EXPECT_EQ(find("zhenshou")->isVisible(), c.open);
        EXPECT_EQ(heroList()->isVisible(), !c.open);
        if (!c.open) {
            EXPECT_THAT(toasts(), ::testing::Contains("等级到达10级后可进入"));
            // Reaching the level while the list is up does not make it a tab.
            setPlayerLevel(10);
            game->runFor(1.2);
            run("tap category_sword_bt_0");
            EXPECT_FALSE(find("zhenshou")->isVisible());
        }
        game->runFor(1.2); // the toasts go
    }
}

TEST_F(HeroListTest, WithoutAGarrisonRowInTheLevelTableTheTabStaysClosed) {
    std::vector<std::string> paths = {"tests/fixtures/herolist_no_garrison"};
    for (const std::string& p : gameSearchPaths())
        paths.push_back(p);
    engine::FileUtils::getInstance().setSearchPaths(paths);
    ManagerUserData::clear();
    ManagerUserData::getInstance();
    setPlayerLevel(11);
    open(g_enum_scene_id::GENERALS_LIST);
    EXPECT_TRUE(find("category_sword_bt_0")->isGrey());
    run("tap category_sword_bt_0");
    EXPECT_FALSE(find("zhenshou")->isVisible());
    EXPECT_THAT(toasts(), ElementsAre("该功能还未开放。"));
}

TEST_F(HeroListTest, TheTabOnDisplayIgnoresTouches) {
    open(g_enum_scene_id::GENERALS_LIST);
    auto first = heroList()->getItem(0);
    game->audio().clear();
    run("tap category_all_bt");
    EXPECT_EQ(heroList()->getItem(0), first) << "not rebuilt";
    EXPECT_TRUE(game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect).empty());
}

TEST_F(HeroListTest, TheGuidesOfTeamsEquipmentAndGradesKeepTheListStill) {
    struct GuideCase {
        const char* what;
        bool doing;
        int guideId;
        bool still;
    };
    const std::vector<GuideCase> cases = {
        {"a team guide", true, 2002, true},
        {"an equipment guide", true, 2004, true},
        {"a grade-up guide", true, 2006, true},
        {"another guide", true, 2003, false},
        {"a grade-up step of a guide that has ended", false, 2006, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto guide = std::make_unique<StepGuide>();
        guide->doing = c.doing;
        guide->step = BaseGuide(c.guideId, 1);
        g_managerguide = std::move(guide);
        open(g_enum_scene_id::GENERALS_LIST);
        auto list = heroList();
        EXPECT_EQ(list->isInertiaScrollEnabled(), !c.still);
        EXPECT_EQ(list->isBounceEnabled(), !c.still);
        list->jumpToBottom();
        // Any touch on a row, a slide off included, puts the list back at its top.
        run("press State_bar");
        game->frames(1);
        EXPECT_EQ(list->getInnerContainerPosition().y ==
                      list->getContentSize().height - list->getInnerContainerSize().height,
                  c.still);
        run("release");
        g_managerguide.reset();
    }
}

} // namespace
} // namespace herolist_test
