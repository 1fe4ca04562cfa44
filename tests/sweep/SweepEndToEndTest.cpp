// A level-10 player's sweeps of battle 10101 against the local server, from the
// chapter map: the single sweep tapped twice, the result pop-up closed at once,
// then the multi-sweep paid for with ingots and revealed to its end. Asserted by
// the requests the server received, the state it kept and what the client shows.
#include "sweep/SweepFixture.h"

namespace sweep_test {
namespace {

using devserver::Fault;

class SweepEndToEndTest : public SweepTest {
protected:
    std::string userName() const override { return "sweeper3"; }
    void expectClientAsServer() {
        const Json p = serverPlayer();
        const UserData& u = UserData::getInstance();
        EXPECT_EQ(u.getUserGold(), p["gold"].get<long long>());
        EXPECT_EQ(u.getUserRmb(), p["money"].get<long long>());
        EXPECT_EQ(u.getUserLevel(), p["level"].get<int>());
        EXPECT_EQ(UserData::getInstance().getUserExp(), p["exps"].get<long long>());
        EXPECT_EQ(u.getUserStamina(), p["stamina"].get<long long>());
        EXPECT_EQ(heldVouchers(), p["props"].contains("9007") ? p["props"]["9007"]["num"].get<int>() : 0);
        for (auto& [id, held] : p["props"].items())
            EXPECT_EQ(g_managergood->getHoldBaseGoogNumById(std::stoi(id)), held["num"].get<int>()) << id;
    }
    std::string rowNumber(size_t i) const {
        auto row = resultList()->getItems().at(i);
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(engine::ui::Helper::seekWidgetByName(row, "number"));
        return t ? t->getString() : "?";
    }
};

TEST_F(SweepEndToEndTest, OneSweepTappedTwiceThenTenPaidWithIngots) {
    prepare({}); // level 10, 10101 cleared, 3 vouchers, 69 stamina
    const long long gold = UserData::getInstance().getUserGold();
    run("open-scene SELECT_LEVLE");
    game->frames(3);
    run("tap stage_icon_1");
    settle();
    game->frames(30);
    ASSERT_EQ(sceneId(), g_enum_scene_id::COMBAT_LEVLE);
    ASSERT_EQ(screen->getCards().size(), 2u);
    EXPECT_EQ(cardText(10101, "AtlasLabel_63"), "3");

    // Tapped twice while the reply is out: one request.
    game->server().scriptFault("doBattleSweep", Fault::hold(), 1);
    tapCard(10101, "sweep_button");
    game->frames(2);
    tapCard(10101, "sweep_button");
    game->frames(2);
    game->server().releaseHeld("doBattleSweep");
    settle();
    game->frames(3);
    ASSERT_EQ(count("doBattleSweep"), 1u);
    EXPECT_EQ(lastRequest("doBattleSweep")["battleId"], 10101);
    EXPECT_EQ(lastRequest("doBattleSweep")["sweepType"], 1);
    ASSERT_TRUE(resultLayer());
    EXPECT_EQ(rowsShown(), 1u);
    EXPECT_EQ(rowNumber(0), "1");
    EXPECT_EQ(cardText(10101, "AtlasLabel_63"), "2");
    EXPECT_EQ(cardText(10102, "AtlasLabel_63"), "2");
    EXPECT_EQ(UserData::getInstance().getUserStamina(), 63);
    EXPECT_EQ(UserData::getInstance().getUserGold(), gold + 70);
    EXPECT_EQ(UserData::getInstance().getUserExp(), 24);
    expectClientAsServer();
    // Closed at once: nothing lost.
    closeResult();
    EXPECT_FALSE(resultLayer());
    expectClientAsServer();

    // Ten sweeps, two vouchers: eight paid at two ingots.
    tapCard(10101, "sweep10_button");
    game->frames(2);
    ASSERT_EQ(textOf("sweep_popup_text"), "扫荡券不足，是否使用16元宝继续扫荡！");
    run("tap sweep_go_ahead");
    settle();
    game->frames(2);
    ASSERT_EQ(count("doBattleSweep"), 2u);
    EXPECT_EQ(lastRequest("doBattleSweep")["sweepType"], 10);
    ASSERT_TRUE(resultLayer());
    std::vector<size_t> seen{rowsShown()};
    auto closeButton = [&] { return engine::ui::Helper::seekWidgetByName(resultLayer(), "sweep_close"); };
    for (int i = 0; i < 400 && !closeButton()->isVisible(); ++i) {
        game->runFor(0.25);
        if (seen.back() != rowsShown()) seen.push_back(rowsShown());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(rowNumber(i), std::to_string(i + 1));
    EXPECT_TRUE(closeButton()->isVisible());
    EXPECT_EQ(UserData::getInstance().getUserRmb(), 200 - 16);
    EXPECT_EQ(heldVouchers(), 0);
    EXPECT_EQ(cardText(10101, "AtlasLabel_63"), "0");
    EXPECT_EQ(cardText(10101, "nsweep"), "10");
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_NORMAL), 11);
    EXPECT_EQ(tasks->total(g_enum_n_task_type::FIGHTING_ELITE), 0);
    // 264 experience from level 10: level 12.
    EXPECT_EQ(UserData::getInstance().getUserLevel(), 12);
    expectClientAsServer();
}

} // namespace
} // namespace sweep_test
