// A new player's campaign battle 10101 against the local server, pressing nothing:
// the team falls hero by hero, the revive offer shows 20 with what was won, a revive
// in ingots brings the team back at full HP and the battle goes on; the second fall
// runs out into "game_fail" and the defeat panel; fight again starts a new battle
// through its loading screen; the third fall ends on back with one loss report and
// the loss stamina taken. A refused revive leads to the defeat with nothing taken.
#include <gmock/gmock.h>

#include <thread>

#include "GameGlobal.h"
#include "UserData.h"
#include "devserver/DevServer.h"
#include "engine/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/Player.h"
#include "login/LoginFixture.h"
#include "manager/ManagerBattleBuffer.h"
#include "scene/BattleStageScene.h"
#include "scene/Failure.h"
#include "scene/Resurrection.h"

namespace revive_test {
namespace {

using engine::Json;

class ReviveInBattleTest : public login_test::LoginTest {
protected:
    std::shared_ptr<BattleStageScene> battle() {
        return BattleStageScene::ofScene(engine::Director::getInstance().getRunningScene());
    }
    // Frames until done() holds, at most `seconds` of game time; replies are let in as they come.
    bool until(const std::function<bool()>& done, double seconds) {
        const int n = int(seconds / game->frameDelta());
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            game->frames(1);
            if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::vector<Json> bodies(const std::string& word) {
        std::vector<Json> out;
        for (const auto& r : game->requests())
            if (r.word == word) out.push_back(r.data);
        return out;
    }
    // Replies from the local server come in real time: a loaded machine may take a while.
    void settleLong() { ASSERT_TRUE(game->settleHttp(120)) << "a request never completed"; }
    std::shared_ptr<BattleStageScene> started(const std::shared_ptr<BattleStageScene>& old = nullptr) {
        std::shared_ptr<BattleStageScene> b;
        settleLong();
        until([&] { return (b = battle()) && b != old && b->startGame; }, 30);
        return b && b != old ? b : nullptr;
    }
    static std::string textIn(const engine::NodePtr& root, const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(root, name));
        return t ? t->getString() : "<none>";
    }
    static void weaken(const std::shared_ptr<BattleStageScene>& b) {
        for (double& hp : b->small_blood_value)
            if (hp > 0) hp = 30;
    }
    bool offerOpen(const std::shared_ptr<BattleStageScene>& b) {
        return b->resurrection && b->resurrection->isOpenForThisFall() && b->resurrection->layer->getParent();
    }
    bool panelShown(const std::shared_ptr<BattleStageScene>& b) {
        return b->failure && b->failure->layer && b->failure->layer->isVisible() && b->failure->layer->getParent();
    }
};

TEST_F(ReviveInBattleTest, ANewPlayerRevivesOnceLosesRetriesAndGoesBack) {
    registerAndEnter("revive02", "pass01");
    run("start-battle 10101");
    auto b = started();
    ASSERT_TRUE(b);
    const Json start = bodies("userDoBattle").at(0);
    EXPECT_EQ(start["xinshou"], 0);
    const long long history = b->n_history_id;
    ASSERT_NE(history, 0);

    // The heroes are worn down to a few blows each, so that the team falls in a few minutes.
    weaken(b);
    const bool fell = until([&] { return offerOpen(b); }, 900);
    ASSERT_TRUE(fell) << "the team falls hero by hero";
    auto offer = b->resurrection;
    EXPECT_EQ(textIn(offer->widget, "the_countdown_number"), "20");
    EXPECT_EQ(textIn(offer->widget, "the_countdown_number2_1"), std::to_string((long long)b->gold));
    EXPECT_EQ(offer->getPayment(), Resurrection::REVIVE_TYPE_INGOT);
    EXPECT_EQ(textIn(offer->widget, "number_0"), "20");
    const long long ingots = UserData::getInstance().getUserRmb();
    run("tap the_countdown_resurrection");
    settleLong();
    game->frames(3);
    const auto revives = bodies("resurection");
    ASSERT_EQ(revives.size(), 1u);
    EXPECT_EQ(revives[0]["battleId"], std::to_string(history));
    EXPECT_EQ(revives[0]["resure"], 1);
    EXPECT_EQ(UserData::getInstance().getUserRmb(), ingots - 20);
    EXPECT_FALSE(b->isAllDead());
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(b->small_blood_value[size_t(slot - 1)],
                  ManagerBattleBuffer::getInstance().getGeneralsHp(b->t_hero_array[size_t(slot - 1)]))
            << "slot " << slot << " back with full HP";
    ASSERT_TRUE(until([&] { return g_battleFlags.g_startScheduler; }, 10)) << "the battle goes on";
    EXPECT_EQ(b->player->heroReviveTimes, 2);
    weaken(b);

    ASSERT_TRUE(until([&] { return offerOpen(b) && b->resurrection != offer; }, 900)) << "the second fall";
    ASSERT_TRUE(until([&] { return panelShown(b); }, 30)) << "the countdown runs out into the defeat panel";
    ASSERT_TRUE(b->battleResultFailEft);
    EXPECT_FALSE(b->battleResultFailEft->isVisible()) << "the defeat banner, above the panel, leaves it readable";
    EXPECT_EQ(bodies("resurection").size(), 1u);
    run("tap try_again");
    auto retried = started(b);
    ASSERT_TRUE(retried) << "a new battle through the loading screen";
    const auto starts = bodies("userDoBattle");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["battleId"], 10101);
    EXPECT_EQ(starts[1]["xinshou"], 0);
    EXPECT_EQ(starts[1]["curSet"], 1);
    EXPECT_FALSE(starts[1].contains("pid") || starts[1].contains("isFriend")) << "no hire keys";
    EXPECT_EQ(retried->player->heroReviveTimes, 1) << "a new battle prices its first revive by row 1";
    weaken(retried);

    ASSERT_TRUE(until([&] { return offerOpen(retried); }, 900));
    run("tap the_countdown_give_up");
    ASSERT_TRUE(until([&] { return panelShown(retried); }, 10));
    const long long stamina = UserData::getInstance().getUserStamina();
    run("tap returns_the_level");
    settleLong();
    game->frames(3);
    const auto losses = bodies("finishBattle");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["summary"], (Json{{"win", 0}}));
    EXPECT_EQ(UserData::getInstance().getUserStamina(), stamina - (long long)retried->combatData->lose_stamina);
}

TEST_F(ReviveInBattleTest, ARefusedReviveShowsItsToastThenTheDefeatPanelAndTakesNothing) {
    registerAndEnter("revive03", "pass01");
    game->server().scriptFault("resurection", devserver::Fault::refuse(4001), 1);
    run("start-battle 10101");
    auto b = started();
    ASSERT_TRUE(b);
    weaken(b);
    ASSERT_TRUE(until([&] { return offerOpen(b); }, 900));
    const long long ingots = UserData::getInstance().getUserRmb();
    run("tap the_countdown_resurrection");
    settleLong();
    game->frames(3);
    EXPECT_THAT(toasts(), testing::Contains("元宝不足，请充值"));
    ASSERT_TRUE(until([&] { return panelShown(b); }, 10));
    EXPECT_EQ(UserData::getInstance().getUserRmb(), ingots);
    EXPECT_TRUE(b->isAllDead()) << "nobody revived";
}

} // namespace
} // namespace revive_test
