// The campaign's shape and the progress ids that decide which battles are
// cleared, open and locked; the two drop indexes and the activity data.
#include "PlayerDataFixture.h"

#include "GameGlobal.h"
#include "SceneHooks.h"
#include "base/BaseDataActivities.h"
#include "manager/ManagerDetailedActivities.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerLevel.h"
#include "util/ValueFunctions.h"

namespace playerdata_test {
namespace {

using Campaign = PlayerDataTest;

ManagerLevel& level() {
    return ManagerLevel::getInstance();
}
long long idOf(const Json& row) {
    return initJsonField<long long>(row, "id", 0);
}

std::vector<long long> ids(const std::vector<Json>& rows) {
    std::vector<long long> out;
    for (const Json& r : rows)
        out.push_back(idOf(r));
    return out;
}

TEST_F(Campaign, TheSampleCampaignHasItsShape) {
    ASSERT_EQ(level().getChaptersLength(), 3);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(idOf(*level().getChaptersByIndex(c)), c);
        const auto stages = level().getStagesByIndex(c);
        ASSERT_EQ(stages.size(), 7u);
        EXPECT_EQ(idOf(stages.front()), c * 100 + 1);
        for (const Json& stage : stages)
            for (bool elite : {false, true})
                EXPECT_GE(level().getBattlesByStageId(idOf(stage), elite).size(), 3u) << idOf(stage);
    }
    EXPECT_FALSE(level().getChaptersByIndex(0));
    EXPECT_FALSE(level().getChaptersByIndex(4));
    EXPECT_EQ(ids(level().getBattlesByStageId(101, false)), (std::vector<long long>{10101, 10102, 10103}));
    EXPECT_EQ(ids(level().getBattlesByStageId(101, true)), (std::vector<long long>{10104, 10105, 10106}));
    EXPECT_EQ(level().getStagesIdByBattleId(10105), 101);
    EXPECT_EQ(level().getStagesIdByBattleId(1), std::nullopt);
    EXPECT_EQ(initJsonField(*level().getStagesByKey("205"), "chapter", 0), 2);
    EXPECT_FALSE(level().getStagesByKey("999"));
    EXPECT_FALSE(level().getBattlesByKey("nonsense"));
}

TEST_F(Campaign, TheServersLastClearedBattleGivesTheNextToFight) {
    struct Case {
        long long cleared;
        bool elite;
        long long next;
    };
    const Case cases[] = {
        {0, false, 10101},
        {10101, false, 10102},
        {10103, false, 10201},                    // on to the next stage
        {30703, false, g_n_user_max_clear_level}, // the last normal battle
        {55555, false, g_n_user_max_clear_level}, // no battle of the table
        {10104, false, g_n_user_max_clear_level}, // an elite id among the normal ones
        {0, true, 10104},
        {10106, true, 10204},
        {30706, true, g_n_user_max_clear_level},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level().getNextBattlesIdById(c.cleared, c.elite), c.next) << c.cleared << (c.elite ? " elite" : "");

    Json p = playerSection(5, 10, 64);
    p["top_battle"] = 10203;
    p["top_extra"] = 10105;
    login(p);
    EXPECT_EQ(record().getClearLevelId(), 10301); // stage 103's first
    EXPECT_EQ(record().getClearExtraId(), 10106);
    p["top_battle"] = 30703;
    login(p);
    EXPECT_EQ(record().getClearLevelId(), g_n_user_max_clear_level);
}

TEST_F(Campaign, ProgressIdsDecideClearedOpenAndLockedBattles) {
    record().setTopBattleId(10201);
    record().setTopExtraId(10104);
    // Normal: below the next battle cleared, the next one open, beyond it locked.
    EXPECT_TRUE(data().isLevelOpen(10103, false));
    EXPECT_TRUE(data().isLevelOpen(10201, false));
    EXPECT_FALSE(data().isLevelOpen(10202, false));
    EXPECT_TRUE(level().isStageClearByStageId(101, false));
    EXPECT_FALSE(level().isStageClearByStageId(102, false));

    // Stage 101's normal battles are cleared, so its elite ones open one by one.
    EXPECT_TRUE(ManagerLevel::isExtraStageCanAttack());
    EXPECT_TRUE(data().isLevelOpen(10104, true));
    EXPECT_FALSE(data().isLevelOpen(10105, true));
    EXPECT_FALSE(level().isStageClearByStageId(101, true));

    // Elite battles of a stage whose normal battles are not all cleared stay closed.
    record().setTopBattleId(10103);
    EXPECT_FALSE(ManagerLevel::isExtraStageCanAttack());
    EXPECT_FALSE(data().isLevelOpen(10104, true));
    EXPECT_FALSE(level().isStageClearByStageId(101, false)); // its last battle is the next one
    record().setTopExtraId(10103);                           // equal: closed as well
    EXPECT_FALSE(ManagerLevel::isExtraStageCanAttack());

    // Every normal battle cleared: every stage clear, elite open while any is left.
    record().setTopBattleId(g_n_user_max_clear_level);
    record().setTopExtraId(30706);
    EXPECT_TRUE(data().isLevelOpen(30703, false));
    EXPECT_TRUE(level().isStageClearByStageId(307, false));
    EXPECT_TRUE(ManagerLevel::isExtraStageCanAttack());
    EXPECT_TRUE(data().isLevelOpen(30706, true));
    EXPECT_FALSE(level().isStageClearByStageId(307, true));
    record().setTopExtraId(g_n_user_max_clear_level);
    EXPECT_FALSE(ManagerLevel::isExtraStageCanAttack());
    EXPECT_TRUE(level().isStageClearByStageId(307, true));
    EXPECT_TRUE(level().isStageClearByStageId(999, false)); // a stage without battles
}

TEST_F(Campaign, ASnapshotAtTheBattleStartTellsWhetherTheBattleOpenedANewOne) {
    level();
    record().setTopBattleId(10102);
    record().setTopExtraId(10104);
    EXPECT_TRUE(data().isBattleOpenNew(false)); // no battle started since the login
    data().resetOldTopBattleId();
    EXPECT_FALSE(data().isBattleOpenNew(false));
    EXPECT_FALSE(data().isBattleOpenNew(true));

    // Winning 10102 makes the stage's last battle the next one: the scene history marks it.
    record().setTopBattleId(10103);
    EXPECT_TRUE(data().isBattleOpenNew(false));
    ASSERT_TRUE(sceneManagerHooks().isBattleOpenNew && sceneManagerHooks().isBattleEndByStageId &&
                sceneManagerHooks().isStageClearByStageId);
    EXPECT_TRUE(sceneManagerHooks().isBattleOpenNew(false));
    EXPECT_TRUE(sceneManagerHooks().isBattleEndByStageId(101));
    EXPECT_FALSE(sceneManagerHooks().isBattleEndByStageId(102));
    EXPECT_FALSE(sceneManagerHooks().isStageClearByStageId(101, false));

    // A lost battle opens nothing.
    data().resetOldTopBattleId();
    EXPECT_FALSE(level().isBattleEndByStageId(101));

    // Without the managers the hooks answer as nothing were there.
    clearLoginData();
    EXPECT_FALSE(sceneManagerHooks().isBattleOpenNew(false));
    EXPECT_FALSE(sceneManagerHooks().isBattleEndByStageId(101));
}

Json monsterRow(long long battle, long long monster, int boss, std::vector<Json> props) {
    Json row{{"battle", battle}, {"monster_id", monster}, {"is_boss", boss}};
    for (size_t i = 0; i < props.size(); ++i)
        row["prop_" + std::to_string(i + 1)] = props[i];
    return row;
}

TEST(DropIndex, TheCampaignListsBossesAndTheActivitiesEveryMonster) {
    // Battle 20 comes first in the table; a good both battles list is still answered lower battle first.
    const std::vector<Json> lists = {
        Json::array({monsterRow(20, 1001, 0, {500}), monsterRow(20, 1002, 1, {700, nullptr, 600})}),
        Json::array({monsterRow(10, 1003, 1, {nullptr, nullptr, 700, Json("text"), 800})}),
        Json::array({monsterRow(30, 1004, 1, {})}),
    };
    ManagerDrop campaign;
    campaign.initDrop(lists);
    EXPECT_EQ(campaign.size(), 3u); // the non-boss row adds nothing
    EXPECT_TRUE(campaign.getBaseDropByGoodId(500).empty());

    auto of20 = campaign.getBaseDropByBattleId(20);
    ASSERT_EQ(of20.size(), 1u);
    EXPECT_EQ(of20[0]->getMonsterId(), 1002);
    EXPECT_EQ(of20[0]->getDropGoodIds(), (std::vector<long long>{700, 600})); // the null column is skipped
    EXPECT_EQ(campaign.getBaseDropByBattleId(10)[0]->getDropGoodIds(), (std::vector<long long>{700, 800}));
    EXPECT_TRUE(campaign.getBaseDropByBattleId(30)[0]->getDropGoodIds().empty());
    EXPECT_TRUE(campaign.getBaseDropByBattleId(99).empty());

    auto of700 = campaign.getBaseDropByGoodId(700);
    ASSERT_EQ(of700.size(), 2u);
    EXPECT_EQ(of700[0]->getBattleId(), 10);
    EXPECT_EQ(of700[1]->getBattleId(), 20);

    ManagerDropDuplicate activities;
    activities.initDrop(lists);
    EXPECT_EQ(activities.size(), 4u);
    EXPECT_EQ(activities.getBaseDropByGoodId(500).size(), 1u);
    EXPECT_EQ(activities.getBaseDropByBattleId(20).size(), 2u);

    // Building again replaces the index.
    activities.initDrop(lists);
    EXPECT_EQ(activities.size(), 4u);
    EXPECT_EQ(activities.getBaseDropByGoodId(700).size(), 2u);
}

TEST_F(Campaign, TheSampleDropsAndActivitiesComeBackWithEveryLogin) {
    level();
    ASSERT_TRUE(g_managerdrop);
    const auto boss = g_managerdrop->getBaseDropByBattleId(10101);
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_GE(boss[0]->getDropGoodIds().size(), 3u);
    EXPECT_FALSE(g_managerdrop->getBaseDropByGoodId(20111).empty());

    for (int login = 0; login < 2; ++login) {
        ManagerDetailedActivities::getInstance();
        ASSERT_TRUE(g_managerdropduplicate);
        EXPECT_GE(g_managerdropduplicate->getBaseDropByBattleId(101001).size(), 3u) << "login " << login;
        clearLoginData();
        EXPECT_FALSE(g_managerdropduplicate);
        EXPECT_FALSE(g_managerActivitiesData);
    }

    const auto& activities = BaseDataActivities::getInstance().getActivity();
    ASSERT_FALSE(activities.empty());
    int biographies = 0;
    for (const Json& a : activities)
        biographies += initJsonField<int>(a, "mode", 0) == g_battle_mode::BIOGRAPHIES;
    EXPECT_EQ(biographies, 4);
    EXPECT_EQ(BaseDataActivities::getInstance().getAMode().size(), 2u);
}

} // namespace
} // namespace playerdata_test
