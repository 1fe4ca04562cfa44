// The battle scene set up from its start data, step by step as the loading screen
// runs it: the heroes by slot, the monsters and their drops, the battle's record
// ids and kind, the hero's start position, and the actors and layers the later
// battle parts find on the scene.
#include "BattleTestSupport.h"

#include <functional>

#include "engine/ClippingPolygonNode.h"
#include "engine/anim/Armature.h"
#include "game/SkillEffects.h"
#include "JsonConfig.h"
#include "layer/BattleGround.h"
#include "manager/ManagerSacred.h"
#include "scene/BattleChargeBars.h"

namespace battle_test {
namespace {

// One row of the table test: the player's formation, how the start data is made, and what the
// scene must hold afterwards.
struct SetupCase {
    std::string name;
    // The formations (set -> three ids or null); formation 1 is current.
    Json sets;
    // Builds the data; may start earlier battles first (the test's own fixture is passed).
    std::function<std::shared_ptr<BattleStartData>(BattleTest&)> data;
    // Hero ids by slot 1-4 after the set-up (0: empty).
    std::array<int, 4> slots;
    // In the rows below this is 152 against two or more monsters and -160, off the screen, against
    // a single one, the dragon included.
    float heroX;
    // The id the result is reported under: the history id for a campaign battle, the record id for
    // an activity or dragon battle.
    long long resultBattleId;
    BattleStartData::Kind kind;
    // Extra checks for a single row, run last; a row that leaves them out gets an empty function,
    // which the test body skips.
    std::function<void(const BattleStageScene&)> more = nullptr;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SetupCase; a
// failure then prints the row's name rather than its raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class BattleSetupTest : public BattleTest, public ::testing::WithParamInterface<SetupCase> {
public:
    // Public so that the data functions in the table, which are not members, can start an earlier
    // battle through the fixture.
    std::shared_ptr<BattleStageScene> run(const std::shared_ptr<BattleStartData>& data) { return setUp(data); }
};

std::shared_ptr<BaseGenerals> hired(int id) {
    return ManagerWeapon::getInstance().createGeneralsByNetData(heroRecord(id));
}

// An empty slot reads as 0, the same mark the slots of a table row use.
int heroId(const std::shared_ptr<BaseGenerals>& h) { return h ? h->getId() : 0; }

// Must stay above kCases, which copies it: objects at namespace scope in one file are initialised
// in the order they are written.
const Json kFull = {{"1", {101, 102, 103}}};

// The table is built before any test runs, so its rows keep all work on the game's managers inside
// functions, which the test body calls after the login.
const SetupCase kCases[] = {
    {"ThreeHeroesNoHire", kFull, [](BattleTest&) { return BattleTest::campaign(BattleTest::monsters({1001, 1004, 1007})); },
     {101, 102, 103, 0}, 152, 7001, BattleStartData::Kind::Campaign,
     [](const BattleStageScene& b) {
         // The expected total is summed from the fight configuration, where slots count from 1,
         // and both of the scene's totals must match it.
         double sum = 0;
         for (int slot = 1; slot <= 3; ++slot)
             sum += ManagerFightConfig::getInstance().getWeaponObject(1, slot)->getHp();
         EXPECT_DOUBLE_EQ(b.teamTotalHp, sum);
         EXPECT_DOUBLE_EQ(b.n_player_total_hp, sum);
         EXPECT_EQ(b.t_monster_array.size(), 3u);
         EXPECT_EQ(b.sBattleScene, "battle_bg_1");
         EXPECT_TRUE(b.b_battle_normal);
         EXPECT_EQ(b.battle_id, 10101);
         EXPECT_EQ(b.stage_id, 101);
         EXPECT_DOUBLE_EQ(b.n_monster_boss_gold, 50);
     }},
    {"EmptyFormationSlot2", {{"1", {101, nullptr, 103}}},
     [](BattleTest&) { return BattleTest::campaign(BattleTest::monsters({1001, 1004})); }, {101, 0, 103, 0}, 152,
     7001, BattleStartData::Kind::Campaign,
     [](const BattleStageScene& b) {
         // Index 1 is slot 2, the empty one. Slot 3 keeps its own index 2 rather than moving up
         // into the gap.
         EXPECT_DOUBLE_EQ(b.small_blood_value[1], 0);
         EXPECT_GT(b.small_blood_value[2], 0);
     }},
    {"DragonAfterCampaignWithHiredHero", kFull,
     [](BattleTest& t) {
         // The dragon's start data names no hero, so finding 104 in slot 4 afterwards shows that
         // the hired hero is carried over from this earlier battle.
         auto first = BattleTest::campaign(BattleTest::monsters({1001, 1004}));
         first->friendHero = hired(104);
         // The cast holds because the test body passes itself, a BattleSetupTest. This battle has
         // to be set up before the dragon's data is returned.
         static_cast<BattleSetupTest&>(t).run(first);
         return BattleStartData::fromJson({{"monster", {{"id", 8001}}}, {"record", {{"id", 9901}}}});
     },
     {101, 102, 103, 104}, -160, 9901, BattleStartData::Kind::Dragon,
     [](const BattleStageScene& b) {
         ASSERT_EQ(b.t_monster_array.size(), 1u);
         EXPECT_EQ(b.t_monster_array[0]->getId(), 8001);
         EXPECT_EQ(b.sBattleScene, "battle_bg_dragon_1");
         EXPECT_EQ(b.n_record_id, 9901);
         ASSERT_TRUE(b.monsterType);
         EXPECT_EQ(b.monsterType->id, 8001);
         // Compared with a dragon freshly created from the same id, so the check follows the
         // tables instead of fixing a number.
         EXPECT_DOUBLE_EQ(b.stamina, ManagerSacred::getInstance().createSacred(8001)->getStamina());
     }},
    {"OneMonsterStartsOffScreen", kFull, [](BattleTest&) { return BattleTest::campaign(BattleTest::monsters({1007})); },
     {101, 102, 103, 0}, -160, 7001, BattleStartData::Kind::Campaign},
    {"ActivityBattleReportsItsRecord", kFull,
     [](BattleTest&) {
         // With a record id and a history id both present, the activity reports under 5001, while
         // 7001 is still kept as the history id.
         return BattleTest::campaign(BattleTest::monsters({1001, 1004}),
                                     {{"record_id", 5001}, {"activities", 1}, {"defaultBattle", false}, {"countries", 2}});
     },
     {101, 102, 103, 0}, 152, 5001, BattleStartData::Kind::Activity,
     [](const BattleStageScene& b) {
         EXPECT_EQ(b.n_activities_record_id, 5001);
         EXPECT_EQ(b.n_history_id, 7001);
         EXPECT_FALSE(b.b_battle_normal);
         EXPECT_EQ(b.countries, 2);
     }},
    {"EmptyAndRepeatedDrops", kFull,
     [](BattleTest&) {
         return BattleTest::campaign(Json::array({{{"id", 1001}, {"props", Json::array()}},
                                                  {{"id", 1007}, {"props", {60001, 60001}}}}));
     },
     {101, 102, 103, 0}, 152, 7001, BattleStartData::Kind::Campaign,
     [](const BattleStageScene& b) {
         // One count per monster, in monster order: the first drops nothing and the second drops
         // twice. The repeated id 60001 counts as 2 and is not merged.
         EXPECT_EQ(b.t_drop_list, (std::vector<int>{0, 2}));
         ASSERT_EQ(b.t_drop_good_array.size(), 2u);
         EXPECT_TRUE(b.t_drop_good_array[0].empty());
         ASSERT_EQ(b.t_drop_good_array[1].size(), 2u);
         EXPECT_NE(b.t_drop_good_array[1][0], b.t_drop_good_array[1][1]) << "each drop is a record of its own";
     }},
    {"TwoBattlesInARow", kFull,
     [](BattleTest& t) {
         // Leaves a finished set-up behind, so totals, monsters or ids that are not replaced would
         // show up in the second battle.
         static_cast<BattleSetupTest&>(t).run(BattleTest::campaign(BattleTest::monsters({1001, 1004})));
         return BattleTest::campaign(BattleTest::monsters({1002, 1005}), {{"history_id", 7002}});
     },
     {101, 102, 103, 0}, 152, 7002, BattleStartData::Kind::Campaign,
     [](const BattleStageScene& b) {
         // By now the fight configuration describes the second battle, so this sum is what a total
         // started from zero must give.
         double sum = 0;
         for (int slot = 1; slot <= 3; ++slot)
             sum += ManagerFightConfig::getInstance().getWeaponObject(1, slot)->getHp();
         EXPECT_DOUBLE_EQ(b.teamTotalHp, sum) << "summed afresh, not added to the last battle's";
         EXPECT_EQ(b.t_monster_array[0]->getId(), 1002);
     }},
};

TEST_P(BattleSetupTest, SetsUpTheSceneFromItsStartData) {
    const SetupCase& c = GetParam();
    login(c.sets);
    // Checked before the data is made, because that step may set up a battle of its own, and a
    // set-up changes this global to the rotation type.
    ASSERT_EQ(g_enum_cur_battle_type, g_enum_battle_type::DEFAULE_TYPE) << "a fresh start-up";
    auto battle = run(c.data(*this));
    ASSERT_TRUE(battle);
    ASSERT_FALSE(battle->isSetupEnded());
    EXPECT_EQ(sceneId(), g_enum_scene_id::GAME_BATTLE_SCENE);

    // Slots count from 1 and the arrays from 0, hence the shift by one here and in the checks that
    // follow.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(heroId(battle->t_hero_array[size_t(slot - 1)]), c.slots[size_t(slot - 1)]) << "slot " << slot;
    EXPECT_EQ(battle->battleKind, c.kind);
    EXPECT_EQ(battle->result_battle_id, c.resultBattleId);

    // Every battle is a rotation battle; every fielded hero alive; the actor's HP is the hero on stage's.
    EXPECT_EQ(g_enum_cur_battle_type, g_enum_battle_type::ISTURN_TYPE);
    for (const auto& h : battle->t_hero_array) {
        if (h) {
            EXPECT_TRUE(h->getIsAlive());
        }
    }
    ASSERT_TRUE(battle->player);
    // The globals and the scene must name the same two actors, since code that goes through either
    // has to reach the same object.
    EXPECT_EQ(g_player, battle->player);
    EXPECT_EQ(g_enemyInstance, battle->enemy);
    // The index of the hero on stage counts from 1 like the slots. The assertion on player above
    // has to come first, as it is dereferenced here.
    const int onStage = battle->player->getHeroIndex();
    EXPECT_DOUBLE_EQ(battle->player->getHeroMaxHp(), battle->t_hero_array[size_t(onStage - 1)]->getHp());

    // The actors' layers where the battle parts expect them.
    ASSERT_TRUE(battle->heroLayer);
    EXPECT_FLOAT_EQ(battle->heroLayer->getPositionX(), c.heroX);
    EXPECT_FLOAT_EQ(battle->heroLayer->getPositionY(), 560);
    EXPECT_FLOAT_EQ(battle->heroLayer->getScale(), 1.2f);
    EXPECT_EQ(battle->heroLayer->getParent(), battle->scene.get());
    ASSERT_TRUE(battle->enemyLayer);
    EXPECT_FALSE(battle->enemyLayer->isVisible()) << "hidden until the first monster enters";
    EXPECT_EQ(battle->enemyLayer->getPosition(), (engine::Vec2{564, 560}));
    EXPECT_EQ(battle->enemyLayer->getLocalZOrder(), BattleStageScene::getSceneItemZOrder().monsterLayerZOrder);
    ASSERT_TRUE(battle->battleGround);
    EXPECT_EQ(battle->bgLayer->getParent(), battle->scene.get());
    EXPECT_EQ(battle->fgLayer->getLocalZOrder(), 10);
    ASSERT_TRUE(battle->skilleffects);
    EXPECT_EQ(battle->riposteButtonLayer->getLocalZOrder(), 1000);
    EXPECT_FALSE(battle->bigAttackButtonEft01->isVisible());
    EXPECT_FALSE(battle->operationMaskLayer->isVisible());
    ASSERT_TRUE(battle->clipper);
    // Checked on its own since the next line goes one level further up: the clipper hangs two
    // levels below the boss alert effect.
    ASSERT_TRUE(battle->clipper->getParent());
    EXPECT_EQ(battle->clipper->getParent()->getParent(), battle->bossAlertBgEft.get());
    // An icon must exist exactly where a hero was expected, so an empty slot has to stay null here
    // too.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(battle->heroIconTable[size_t(slot - 1)] != nullptr, c.slots[size_t(slot - 1)] != 0) << slot;
    if (c.more) c.more(*battle);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleSetupTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The tests below take no parameter, so they have a fixture apart from BattleSetupTest, whose
// GetParam has a value just under TEST_P.
class BattleSceneTest : public BattleTest {};

TEST_F(BattleSceneTest, TheTutorialFieldsItsOwnHeroesWhateverTheFormation) {
    // Without hero 1051 in the tables the tutorial's team cannot be built, so the test is skipped
    // rather than failed.
    if (!ManagerWeapon::getInstance().createBaseGeneralsById(1051)) GTEST_SKIP() << "no tutorial heroes in the tables";
    // The guide has to be in place before the set-up, which picks the tutorial's heroes by it; no
    // formation is passed in this test.
    g_managerguide = std::make_unique<TutorialGuide>();
    ASSERT_TRUE(getBattleGuide().isTutorialBattle()) << "the actors ask the same manager";
    // The tutorial's own start data, as its battle step reads it.
    auto data = BattleStartData::fromJson(getJsonData(g_enum_n_json_file_name_id::BATTLE_GUIDE));
    EXPECT_FALSE(checkBattleStart(*data));
    auto battle = setUp(data);
    ASSERT_TRUE(battle && !battle->isSetupEnded());
    EXPECT_EQ(battle->battleKind, BattleStartData::Kind::Campaign);
    EXPECT_EQ(heroId(battle->t_hero_array[0]), 1051);
    EXPECT_EQ(heroId(battle->t_hero_array[1]), 1006);
    EXPECT_FALSE(battle->t_hero_array[2]);
    EXPECT_FALSE(battle->t_hero_array[3]);
    EXPECT_TRUE(ManagerFightConfig::getInstance().t_sprite_list[0][0]) << "the cut-in's portrait of slot 1";
    // Ends the tutorial inside the test to show that the battle guide asks the manager afresh and
    // keeps no earlier answer.
    g_managerguide.reset();
    EXPECT_FALSE(getBattleGuide().isTutorialBattle());
}

TEST_F(BattleSceneTest, ThePortraitMovesAndTheSceneQueries) {
    auto battle = setUp(campaign(monsters({1001, 1004})));
    ASSERT_TRUE(battle);
    // The height on a slanted path: start height plus slope times the distance moved in x. From
    // -400 to -300 is 100, times 0.24 is 24, and -275 plus 24 is -251.
    EXPECT_DOUBLE_EQ(BattleStageScene::getBossAlertHeroIconY(0.24, -400, -275, -300), -251);
    EXPECT_EQ(battle->getPlayerPosition(), (engine::Vec2{152, 560}));

    auto* clip = dynamic_cast<engine::ClippingPolygonNode*>(battle->clipper.get());
    ASSERT_TRUE(clip);
    const engine::Size size = battle->clipper->getContentSize();
    ASSERT_GT(size.width, 0);
    // The lower edge rises from the left corner to 130 at the right, so the portrait is cut along
    // a slant; the other three sides are straight.
    EXPECT_EQ(clip->getStencil(), (std::vector<engine::Vec2>{{0, 0}, {size.width, 130}, {size.width, size.height},
                                                             {0, size.height}}));
    EXPECT_FALSE(battle->clipper->isVisible());

    auto icon = battle->heroIconTable[0];
    battle->bossAlertHeroIconAppearAni(icon);
    game->runFor(0.1);
    EXPECT_TRUE(battle->clipper->isVisible());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(battle->clipper->getPosition(), (engine::Vec2{-400, -275}));
    // Where the player sees it: the whole portrait inside the screen, at its stop and after its step forward.
    const auto onScreen = [&] {
        // The clipper's position is relative to its nested parents, so negative values can still
        // be on screen. Both corners are turned into world coordinates, and anew at each call,
        // since the clipper moves.
        const engine::Vec2 low = battle->clipper->convertToWorldSpace({0, 0});
        const engine::Vec2 high = battle->clipper->convertToWorldSpace({size.width, size.height});
        return low.x >= 0 && low.y >= 0 && high.x <= g_size_visible.width && high.y <= g_size_visible.height;
    };
    EXPECT_TRUE(onScreen());
    battle->bossAlertHeroIconForwardAni(icon);
    game->runFor(0.2);
    // The step forward ends at x -300, and the height must be the -251 worked out at the top of
    // the test. A tolerance is used because the end point is computed in floating point.
    EXPECT_NEAR(battle->clipper->getPositionX(), -300, 1e-3);
    EXPECT_NEAR(battle->clipper->getPositionY(), -251, 1e-3);
    EXPECT_TRUE(onScreen());
    battle->bossAlertHeroIconDisappearAni(icon);
    // The portrait ends both far to the left and fully transparent.
    game->runFor(0.3);
    EXPECT_EQ(battle->clipper->getPosition(), (engine::Vec2{-940, -404}));
    EXPECT_EQ(icon->getOpacity(), 0);

    battle->setChangeFgLayerOrder(50);
    EXPECT_EQ(battle->fgLayer->getLocalZOrder(), 50);
    // With no argument the order falls back to 10, the value the set-up gives this layer.
    battle->setChangeFgLayerOrder();
    EXPECT_EQ(battle->fgLayer->getLocalZOrder(), 10);

    battle->playBigAttackButtonEft();
    EXPECT_TRUE(battle->bigAttackButtonEft01->isVisible());
    // The two button effects take turns: starting one must hide the other, which is checked in
    // both directions.
    EXPECT_FALSE(battle->bigAttackButtonEft02->isVisible());
    EXPECT_EQ(battle->bigAttackButtonEft01->getAnimation().getCurrentMovementID(), "attack");
    battle->playBigAttackButtonDiffuseEft();
    EXPECT_FALSE(battle->bigAttackButtonEft01->isVisible());
    EXPECT_TRUE(battle->bigAttackButtonEft02->isVisible());
    EXPECT_EQ(battle->bigAttackButtonEft02->getAnimation().getCurrentMovementID(), "attack_diffuse");

    // Shown by hand first, so that the hidden state expected below is the work of the call and not
    // left over from the set-up.
    battle->defenseTypeLayer->setVisible(true);
    battle->setDefenseDisvisible();
    EXPECT_FALSE(battle->defenseTypeLayer->isVisible());
    EXPECT_FALSE(battle->guardIcon->isVisible());
    EXPECT_FALSE(battle->parryIcon->isVisible());
}

TEST_F(BattleSceneTest, SkillsStartOnTheScenesActorsAndHeroes) {
    auto battle = setUp(campaign(monsters({1001, 1004})));
    ASSERT_TRUE(battle);
    battle->initSkillEft();
    // The cast brings the scene's effects to the base type, so the two addresses compare as the
    // same object seen from the actor and from the scene.
    EXPECT_EQ(battle->player->skilleffects.get(), static_cast<SkillSystem*>(battle->skilleffects.get()));
    // Heroes held by shared pointers compare by address, so the skills must work on the scene's
    // own heroes, slot for slot, and not on copies.
    EXPECT_EQ(battle->skilleffects->t_basegenerals, battle->t_hero_array);
}

} // namespace
} // namespace battle_test
