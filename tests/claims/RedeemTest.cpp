// Player information, settings and redeem codes: the labels, the switches, the
// twelve-byte test of the code as typed, the award grid's cells and places and
// its grant, a refusal that keeps the text, and an award answered after the
// popups have gone.
#include "ClaimsFixture.h"
#include "engine/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "ui/exchangecode/ExchangeGoods.h"

namespace claims_test {
namespace {

using ::testing::Contains;

// A code that is too short and one that is too long get this same toast, and it is shown without a
// request being sent.
constexpr const char* kLengthToast = "兑换码长度有误，兑换码长度为12位，由数字和字母组成。";

class RedeemTest : public ClaimsTest {
protected:
    // The tests start from the achievement scene, which has no part in redeeming; the popups are
    // opened on top of it.
    void SetUp() override {
        ClaimsTest::SetUp();
        enter("code01");
        open(g_enum_scene_id::ACHIEVEMENT_SCENE);
    }
    // The redeem popup is reached through two others, player information and then settings, with
    // ten frames after each step so that the next button is there to tap. The final ASSERT stops
    // this helper alone, not the calling test.
    void openRedeem() {
        run("show-player-info");
        game->frames(10);
        run("tap system_settings");
        game->frames(10);
        run("tap exchange_code");
        game->frames(10);
        ASSERT_TRUE(popupWith("TextField_6"));
    }
    // An empty code types nothing and leaves the field as it is. A test that confirms a second
    // code in the same popup has to empty the field first, since a refusal keeps the old text.
    void confirm(const std::string& code) {
        if (!code.empty()) typeInto("TextField_6", code);
        run("tap sure_button");
        untilAnswered();
        game->frames(5);
    }
    // Gives the toasts that have appeared since the list had the given length, so that an earlier
    // toast of the same text cannot satisfy a later check.
    std::vector<std::string> toastsSince(std::size_t from) {
        const auto all = toasts();
        // The start is limited to the present length. With from at 3 and two toasts in the list,
        // the result is empty instead of a range that begins past the end.
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }
};

TEST_F(RedeemTest, ThePlayerInformationShowsTheRecordAndTheClosedFeaturesAnswerNotOpen) {
    run("show-player-info");
    game->frames(10);
    engine::NodePtr info = popupWith("options_bj");
    ASSERT_TRUE(info);
    // The labels are compared with the client's user record and not with fixed texts, so the check
    // holds whatever level or name the new player is given.
    const UserData& u = UserData::getInstance();
    EXPECT_EQ(textIn(info, "name"), u.getUserName());
    EXPECT_EQ(textIn(info, "dengji"), std::to_string(u.getUserLevel()));
    EXPECT_EQ(textIn(info, "dengji_2"), std::to_string(u.getHeroMaxLevel()));
    EXPECT_EQ(textIn(info, "zhaohao_number"), std::to_string(userId));
    EXPECT_EQ(textIn(info, "zhenyingmingzi"), "暂无");
    EXPECT_EQ(textIn(info, "jingyan_you"), "0");
    // Each button is checked against the toasts that appear after its own tap. The 1.1 seconds at
    // the end of a round let the toast go, as it blocks input and would swallow the next tap.
    for (const char* button : {"update_name", "update_head", "update_head_frame", "sign_out_camp"}) {
        const std::size_t t0 = toasts().size();
        run(std::string("tap ") + button);
        game->frames(2);
        EXPECT_THAT(toastsSince(t0), Contains("该功能未开放")) << button;
        game->runFor(1.1);
    }
    run("tap system_settings");
    game->frames(10);
    // The six switches are found by the number in their names, and each one's tag must equal that
    // number.
    for (int i = 1; i <= 6; ++i) {
        auto box = std::dynamic_pointer_cast<engine::ui::CheckBox>(in(game_scene(), "options_switch_" + std::to_string(i)));
        ASSERT_TRUE(box);
        const bool was = box->isSelected();
        const std::size_t t0 = toasts().size();
        tapNode(box);
        // The switch does change its state although the feature answers that it is not open, so
        // both the flip and the toast are expected.
        EXPECT_NE(box->isSelected(), was);
        EXPECT_THAT(toastsSince(t0), Contains("该功能未开放"));
        EXPECT_EQ(box->getTag(), i);
        game->runFor(1.1);
    }
    run("tap sweep_close");
    game->frames(3);
    EXPECT_FALSE(popupWith("options_switch_1")) << "the settings have closed";
    EXPECT_TRUE(popupWith("system_settings")) << "the player information stays";
}

TEST_F(RedeemTest, OnlyATwelveByteCodeIsSentAsTyped) {
    // The length is counted in UTF-8 bytes: four Chinese characters of three bytes each make 12
    // and are sent, and "SKYGIFT 2026" is 7 + 1 + 4 = 12 with its space. Nothing else about the
    // text is tested on the client, so an unknown code of 12 bytes goes to the server too.
    struct Case {
        const char* name;
        std::string code;
        bool sent;
    } cases[] = {
        {"empty", "", false},
        {"11 bytes", "VELMORA2026", false},
        {"13 bytes", "VELMORA2026AB", false},
        {"12 letters and digits", "VELMORA2026A", true},
        {"four Chinese characters", "天穹之城", true},
        {"a space inside", "SKYGIFT 2026", true},
        {"12 bytes nobody issued", "nosuchcode12", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the scene anew drops the popup of the previous case, and with it the text a
        // refused code leaves in the field.
        open(g_enum_scene_id::ACHIEVEMENT_SCENE);
        openRedeem();
        const std::size_t sent0 = count("redeemACode");
        const std::size_t t0 = toasts().size();
        confirm(c.code);
        settle();
        // The count is compared with the one taken before the tap, so each case stands for itself:
        // one request more for 12 bytes, none for 0, 11 or 13.
        EXPECT_EQ(count("redeemACode"), sent0 + (c.sent ? 1 : 0));
        if (c.sent)
            EXPECT_EQ(lastRequest("redeemACode")["redeem_code"], c.code);
        else
            EXPECT_THAT(toastsSince(t0), Contains(kLengthToast));
        game->runFor(1.1);
    }
}

TEST_F(RedeemTest, AnAcceptedCodeReplacesThePopupWithItsAwardAndARefusedOneKeepsTheText) {
    openRedeem();
    const long long gold0 = gold();
    const int held0 = held(60001);
    // This code has 12 bytes, 5 + 4 + 3, so it passes the length test and the refusal comes from
    // the server.
    confirm("WRONGCODE123");
    EXPECT_THAT(toasts(), Contains("兑换码错误或者已使用"));
    auto field = std::dynamic_pointer_cast<engine::ui::TextField>(in(popupWith("TextField_6"), "TextField_6"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getString(), "WRONGCODE123") << "the text stays";
    game->runFor(1.1); // the blocking toast goes

    // The refused text is still in the field and would be joined to the next code, giving 24 bytes
    // and a length toast instead of a request.
    field->setString("");
    confirm("VELMORA2026A");
    EXPECT_FALSE(popupWith("TextField_6")) << "the redeem popup has gone";
    engine::NodePtr award = popupWith("for_success_bj");
    // The award popup takes the place of the redeem popup, and the grant is already done when it
    // shows: the balances below are checked before its button is tapped.
    ASSERT_TRUE(award);
    EXPECT_EQ(gold(), gold0 + 500);
    EXPECT_EQ(held(60001), held0 + 2);
    EXPECT_EQ(serverPlayer()["gold"], 20000 + 500);

    run("tap confirm_the_nickname_sure");
    game->frames(3);
    run("tap exchange_code");
    game->frames(10);
    // Using the same code again gives the same toast as a code that never existed.
    confirm("VELMORA2026A");
    EXPECT_THAT(toasts(), Contains("兑换码错误或者已使用"));
    game->runFor(1.1);
    auto again = std::dynamic_pointer_cast<engine::ui::TextField>(in(popupWith("TextField_6"), "TextField_6"));
    again->setString("");
    // A different code of the same kind is refused with its own message because this player has
    // used VELMORA2026A. Alone it is valid, as the last test of this file shows.
    confirm("VELMORA2026B");
    EXPECT_THAT(toasts(), Contains("您已经使用过该类型的兑换码"));
    EXPECT_TRUE(popupWith("TextField_6")) << "a refusal leaves the popup up";
    EXPECT_EQ(gold(), gold0 + 500) << "nothing more granted";
}

struct GridCase {
    const char* name;
    Json award;
    // Per cell: x, y, and what it shows.
    std::vector<std::tuple<float, float, std::string>> cells;
};

TEST_F(RedeemTest, TheAwardGridPlacesTwoCellsARowFromTheTopAndGrantsEachCell) {
    // Cells come in the order goods, gold, premium currency, and an amount of 0 gives no cell.
    // They fill two columns at x 20 and 240. Heights are measured from the bottom, so three cells
    // make two rows, the first at y 110 and the second at 20, while one or two cells make a single
    // row at 20.
    const GridCase cases[] = {
        {"two goods and gold",
         {{"props", {{{"id", 60001}, {"num", 2}}, {{"id", 60002}, {"num", 1}}}}, {"gold", 500}, {"money", 0}},
         {{20, 110, "good 2"}, {240, 110, "good 1"}, {20, 20, "REWARD_TYPE_2.png 500"}}},
        {"both currencies only",
         {{"props", Json::array()}, {"gold", 1000}, {"money", 50}},
         {{20, 20, "REWARD_TYPE_2.png 1000"}, {240, 20, "REWARD_TYPE_5.png 50"}}},
        {"goods only", {{"props", {{{"id", 60005}, {"num", 1}}}}, {"gold", 0}, {"money", 0}}, {{20, 20, "good 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long long gold0 = gold(), rmb0 = rmb();
        auto popup = ExchangeGoods::create();
        // Building the popup's contents is also what grants the award, so no request is made in
        // this test and the balances are read on either side of this call. Calling initUI a second
        // time with the same award would grant it twice.
        engine::NodePtr layer = popup->initUI(Json{{"award", c.award}});
        auto area = std::dynamic_pointer_cast<engine::ui::ScrollView>(in(layer, "huadongceng"));
        ASSERT_TRUE(area);
        const auto& items = area->getInnerContainer()->getChildren();
        ASSERT_EQ(items.size(), c.cells.size());
        EXPECT_EQ(area->getInnerContainerSize().width, 424);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& [x, y, shows] = c.cells[i];
            EXPECT_EQ(items[i]->getPosition().x, x) << i;
            EXPECT_EQ(items[i]->getPosition().y, y) << i;
            // A good shows an icon in one holder and a currency shows a sprite in another. The two
            // kinds are put into one text with the amount, so that a cell can be compared with its
            // case in one step.
            std::string seen;
            if (in(in(items[i], "touxiangceng"), "canvas_icon"))
                seen = "good " + textIn(items[i], "shuliangceng");
            for (const auto& child : in(items[i], "jinbiceng")->getChildren())
                if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child))
                    seen = sprite->getFileName() + " " + textIn(items[i], "shuliangceng");
            EXPECT_EQ(seen, shows) << i;
        }
        EXPECT_EQ(gold(), gold0 + c.award["gold"].get<long long>());
        EXPECT_EQ(rmb(), rmb0 + c.award["money"].get<long long>());
    }
}

TEST_F(RedeemTest, AGoodThatWouldPass999StopsThere) {
    // Brings the stock to exactly 990 whatever the player starts with. The lower limit of 0 is for
    // a held count below zero, which would otherwise add more than 990.
    g_managergood->addbaseGoodById(60003, 990 - std::max(0, held(60003)));
    ASSERT_EQ(held(60003), 990);
    // 990 + 20 would be 1010. The count stops at 999 and the remaining 11 are lost.
    ExchangeGoods::create()->initUI(Json{{"award", {{"props", {{{"id", 60003}, {"num", 20}}}}, {"gold", 0}, {"money", 0}}}});
    EXPECT_EQ(held(60003), 999);
}

TEST_F(RedeemTest, AnAwardAnsweredAfterThePopupsHaveGoneIsGrantedOnce) {
    openRedeem();
    // The answer is held until the player has gone to the mailbox, so neither the redeem popup nor
    // the scene under it exists when the award arrives.
    game->server().scriptFault("redeemACode", devserver::Fault::hold(), 1);
    const long long gold0 = gold(), rmb0 = rmb();
    typeInto("TextField_6", "VELMORA2026B");
    run("tap sure_button");
    untilHeld("redeemACode");
    open(g_enum_scene_id::EMAIL_SCENE);
    game->frames(3);
    game->server().releaseHeld("redeemACode");
    untilAnswered();
    game->frames(5);
    // The award is granted without its popup: 1000 gold and 50 premium currency are added once, no
    // award window opens over the mailbox, and the scene stays.
    EXPECT_EQ(gold(), gold0 + 1000);
    EXPECT_EQ(rmb(), rmb0 + 50);
    EXPECT_FALSE(popupWith("for_success_bj"));
    EXPECT_EQ(sceneId(), g_enum_scene_id::EMAIL_SCENE);
}

} // namespace
} // namespace claims_test
