// While the battle loading screen runs, the global tick waits: no heartbeat is
// sent and the stamina does not regenerate; once it has finished both go on.
#include "LoginFixture.h"
#include "LoadingFight.h"
#include "UserData.h"
#include "manager/ManagerHeartBeat.h"

namespace login_test {
namespace {

class BattleLoadingPauseTest : public LoginTest {};

TEST_F(BattleLoadingPauseTest, TheHeartbeatAndTheStaminaWaitUntilTheLoadingScreenHasFinished) {
    registerAndEnter("pause01", "pass01");
    UserData& record = UserData::getInstance();
    record.setUserStamina(record.getUserStaminaMax() - 5);
    const long long stamina = record.getUserStamina();
    const std::size_t beats = count("heartbeat");

    auto loading = LoadingFight::create();
    loading->init(game->runningScene());
    loading->load(FightLoadSteps(100000, FightLoadStep{"wait", [] {}}));
    // Two stamina periods and a dozen heartbeats' worth of game time.
    game->runFor(730);
    settle();
    ASSERT_TRUE(g_load_update_pause);
    EXPECT_EQ(count("heartbeat"), beats);
    EXPECT_EQ(record.getUserStamina(), stamina);

    loading->finishNow();
    EXPECT_FALSE(g_load_update_pause);
    game->runFor(61);
    settle();
    EXPECT_GT(count("heartbeat"), beats);
}

} // namespace
} // namespace login_test
