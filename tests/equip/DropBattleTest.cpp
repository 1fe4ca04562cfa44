// The drop-source popup: the rows a drop index gives (none, two, five bosses,
// two in one battle, a battle the campaign lacks), the elite mark and the
// elite list opened, a closed battle, a text good, the summon mode, and the
// equip from a slot against the local server.
#include "EquipFixture.h"
#include "ui/level/PreBattleData.h"

namespace equip_test {
namespace {

using ::testing::ElementsAreArray;

// A drop index of boss rows, each (battle, good).
void dropIndex(const std::vector<std::pair<long long, int>>& bosses) {
    // One list per boss, each holding a single monster row, so two bosses of the same battle stay
    // two entries.
    std::vector<Json> lists;
    for (auto [battle, good] : bosses)
        lists.push_back(Json::array({Json{{"battle", battle}, {"monster_id", 1101}, {"is_boss", 1}, {"prop_1", good}}}));
    // A fresh manager for each call, so no boss of an earlier case is left in the index.
    g_managerdrop = std::make_unique<ManagerDrop>();
    g_managerdrop->initDrop(lists);
}

TEST_F(EquipTest, DropRowsAreTheThreeSmallestBattlesThatTheCampaignKnows) {
    struct Case {
        const char* what;
        std::vector<std::pair<long long, int>> bosses;
        // The battle ids expected, in the order the popup would list them.
        std::vector<long long> rows;
    };
    constexpr int g = 20111;
    // In the first case the only boss drops another good, so nothing matches. Five matches sort to
    // 10102, 10104, 10106, 10201, 10301 and the first three stay. Battle 10099 would sort first,
    // but it is skipped before the cut to three, so 10103 still gets a row.
    const std::vector<Case> cases = {
        {"none", {{10101, 60001}}, {}},
        {"two, sorted", {{10203, g}, {10105, g}}, {10105, 10203}},
        {"five: the three smallest", {{10301, g}, {10106, g}, {10201, g}, {10104, g}, {10102, g}}, {10102, 10104, 10106}},
        {"two bosses of one battle fill two rows", {{10105, g}, {10105, g}, {10201, g}}, {10105, 10105, 10201}},
        {"a battle the campaign lacks gives its row to the next", {{10099, g}, {10101, g}, {10102, g}, {10103, g}},
         {10101, 10102, 10103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dropIndex(c.bosses);
        std::vector<long long> ids;
        for (const DropBattle::Row& r : DropBattle::dropRows(g))
            ids.push_back(r.battleId);
        EXPECT_THAT(ids, ElementsAreArray(c.rows));
    }
    // The skipped battle is not dropped silently; the log names both the battle and the good.
    EXPECT_TRUE(logged("battle 10099 of good 20111 lacks its battle, stage or chapter"));
}

class DropPopupTest : public EquipTest {
protected:
    // Opens the popup on its own over the details screen, not through an equipment slot. Callers
    // may let the returned pointer go and press the buttons all the same.
    std::shared_ptr<DropBattle> openSub(int goodId) {
        details = showDetails(kHero);
        auto popup = DropBattle::create();
        engine::NodePtr layer = popup->showDropBattleInfoSub(details->getScene().get(), details, goodId,
                                                             g_enum_n_dropbattle_show_type::SUB_TYPE);
        details->pushFunctionLayer(layer);
        closeLayer(*popup, layer);
        game->frames(2);
        return popup;
    }
    // Held by the fixture so that the screen under the popup lasts as long as the test.
    std::shared_ptr<GeneralsDetails> details;
};

TEST_F(DropPopupTest, AnEliteRowShowsItsMarkAndOpensTheEliteListWithTheBattleMarked) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100)};
    load(s);
    // The normal and the elite campaign have separate progress. The first row is elite battle
    // 10406, and the elite mark stands at exactly that id, so the battle counts as open.
    UserData::getInstance().setTopBattleId(20101);
    UserData::getInstance().setTopExtraId(10406);
    // Declared before the factory that writes to it. The factory puts an empty scene in place of
    // the level screen and keeps the data it was given.
    SceneValue opened;
    registerSceneFactory(g_enum_scene_id::COMBAT_LEVLE, [&](const SceneValue& data) {
        opened = data;
        return ScreenResult{engine::Scene::create(), nullptr};
    });
    openSub(50101); // elite bosses of 10406, 20205, 20605, 30404
    // The elite look replaces the normal number: the mark and its text are up, the big number is
    // hidden.
    EXPECT_TRUE(shown("get_way_frame01es"));
    EXPECT_TRUE(shown("map_elite_text_1"));
    EXPECT_FALSE(shown("map_num_big01es"));
    EXPECT_EQ(text("Battle_word01es"), g_managerlevel->getBattlesByKey("10406")->value("name", ""));
    // Battle 10406 lies in stage 104, which the row shows as chapter 1 and stage 4.
    EXPECT_EQ(text("map_nun_small01es_0"), "1");
    EXPECT_EQ(text("map_nun_small01es"), "4");
    EXPECT_TRUE(shown("back_buttones"));
    EXPECT_FALSE(shown("equipment_Buttones"));
    press("get_way_frame01es");
    untilAnswered();
    game->frames(2);
    ASSERT_EQ(requestsOf("getBattleScore").size(), 1u);
    // The scores are asked for by stage, not by battle: 104 for battle 10406.
    EXPECT_EQ(requestsOf("getBattleScore").front()["stage"], 104);
    EXPECT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    // Read only once the scores have been answered, as the scene changes after the reply and
    // carries it along in battlscore.
    auto data = opened.as<PreBattleData>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->bElite);
    EXPECT_EQ(data->n_mark_battle_id, 10406);
    EXPECT_EQ(data->nchapter, 1);
    EXPECT_EQ(data->stageId(), 104);
    EXPECT_TRUE(data->battlscore.is_object());
}

TEST_F(DropPopupTest, AClosedBattleIsRefusedAndAReplyAfterTheCloseSwitchesNothing) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100)};
    load(s);
    UserData::getInstance().setTopBattleId(10103);
    // With no elite progress the first row, elite battle 10106, is closed. The press must end in a
    // toast, before any request goes out.
    UserData::getInstance().setTopExtraId(0);
    openSub(20111); // 10106 (elite), 10202, 10205
    press("get_way_frame01es");
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), DropBattle::kNotOpen);
    EXPECT_TRUE(requestsOf("getBattleScore").empty());

    // An open one, whose scores arrive after the popup went.
    UserData::getInstance().setTopBattleId(10301);
    UserData::getInstance().setTopExtraId(10106);
    game->runFor(3);
    // Holds back the next score reply until releaseHeld, which leaves time to close the popup
    // while its request is still under way.
    game->server().scriptFault("getBattleScore", devserver::Fault::hold(), 1);
    press("get_way_frame02es");
    press("Button_noes");
    game->runFor(0.5);
    game->server().releaseHeld("getBattleScore");
    untilAnswered();
    game->frames(3);
    // One request in all: the refused press sent none, the second row's press sent this one.
    EXPECT_EQ(requestsOf("getBattleScore").size(), 1u);
    // The late reply finds its popup gone, so it may only leave a line in the log and must not
    // switch the scene.
    EXPECT_NE(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    EXPECT_TRUE(logged("the battle scores came after the popup closed"));
}

TEST_F(DropPopupTest, ASoulWithAGuideTextShowsItAndNoRow) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100)};
    load(s);
    openSub(50103);
    EXPECT_TRUE(shown("get_way_panel_1"));
    // The guide text takes the place of the battle rows, so all three row frames must be hidden.
    EXPECT_EQ(text("get_way_text_1"), "在精英关卡和神龙挑战中获得。");
    for (const char* row : {"get_way_frame01es", "get_way_frame02es", "get_way_frame03es"})
        EXPECT_FALSE(shown(row)) << row;
}

TEST_F(DropPopupTest, TheSummonModeHasItsTitleAndButtonAndSummonsOncePerPopup) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100)};
    load(s);
    auto screen = showDetails(kHero);
    // The same popup twice, first with summoning not allowed, then allowed; only the flag passed
    // to showSummonInfo differs.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The callback counts into this local, so a pass must be done with its popup before the
        // loop goes on.
        int summoned = 0;
        auto popup = DropBattle::create();
        auto stranger = g_managerweapon->getObjectWeaponWidthId(kHero);
        engine::NodePtr layer =
            popup->showSummonInfo(screen->getScene().get(), stranger, 50102, [&] { ++summoned; }, ok);
        screen->pushFunctionLayer(layer);
        game->frames(2);
        EXPECT_EQ(topText("military_officer_equip_2"), DropBattle::kSummonTitle);
        EXPECT_FALSE(topShown("equipment_Buttones"));
        EXPECT_TRUE(topShown("equipment_Buttones_0"));
        // The number reads 0 in both passes, so it is the flag that decides what the button does.
        EXPECT_EQ(topText("number_es_02_2"), "0");
        press("equipment_Buttones_0");
        if (!ok) {
            EXPECT_EQ(toasts().back(), DropBattle::kTooFewSouls);
            EXPECT_EQ(summoned, 0);
            EXPECT_EQ(countOf("military_officer_equip_bg_2"), 1) << "the popup stays";
            // A refusal leaves the popup open, so it is taken away by hand; otherwise the next
            // pass would find two popups with the same widget names.
            layer->removeFromParent();
            game->runFor(3);
            continue;
        }
        // A second release while it shrinks.
        popup->onSummon();
        game->runFor(0.5);
        // The press and the direct call to onSummon together run the callback once, and the popup
        // has removed itself within the half second.
        EXPECT_EQ(summoned, 1);
        EXPECT_EQ(countOf("military_officer_equip_bg_2"), 0);
    }
}

TEST_F(EquipTest, AHeldGradeOnePieceIsPutOnFromTheDropSourcesAndTheGuideStepsOnTheDetailsScene) {
    auto guide = std::make_unique<herolist_test::StepGuide>();
    // Taken before the move: the global owns the guide from then on, and this pointer is good only
    // while the global keeps it.
    herolist_test::StepGuide* steps = guide.get();
    g_managerguide = std::move(guide);
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100)};
    s.goods = {{20111, 2}};
    load(s);
    openSlot(1);
    ASSERT_TRUE(shown("equipment_Buttones"));
    EXPECT_EQ(text("number_es_01_2"), "2");
    // Opening the screen and the slot may already have stepped the guide, so only steps beyond
    // this count belong to the equip.
    const std::size_t stepsBefore = steps->steps.size();
    press("equipment_Buttones");
    untilAnswered();
    game->runFor(0.5);
    EXPECT_EQ(countOfWord("equipHero"), 1);
    EXPECT_EQ(requestsOf("equipHero").front()["equipmentId"], 20111);
    EXPECT_EQ(hero()->getEquipmentState(1), g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT);
    EXPECT_TRUE(shown("imgEquipment1"));
    // One of the two pieces went into the slot; client and server must agree on the one left.
    EXPECT_EQ(held(20111), 1);
    EXPECT_EQ(serverHolds(20111), 1);
    EXPECT_EQ(serverHero()["equipment_1"], 20111);
    EXPECT_EQ(countOf("military_officer_equip_bg_2"), 0);
    // Fatal, so back() below is not called on an empty list. The last step must have been given
    // the details scene, as the popup is closed by then.
    ASSERT_GT(steps->steps.size(), stepsBefore);
    EXPECT_EQ(steps->steps.back(), root().get());
    // The slot worn, its popup offers going back instead.
    press("Button_Wp_01");
    game->runFor(0.3);
    EXPECT_FALSE(shown("equipment_Buttones"));
    EXPECT_TRUE(shown("back_buttones"));
}

} // namespace
} // namespace equip_test
