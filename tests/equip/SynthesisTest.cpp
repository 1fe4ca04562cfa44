// The synthesis popup: recipes and their material panel for one to four
// entries, the short recipe tested before the gold, a synthesis and an equip
// against the local server, the refresh chain through nested popups (also past
// one closed meanwhile), a reply without the inventory, the equip refusals.
#include "EquipFixture.h"

namespace equip_test {
namespace {

using ::testing::ElementsAreArray;

// Adds a way to open the popup for a good of the test's choosing, without a hero slot behind it.
// That is why the recipes can be tried one by one and why such a popup offers no equip button.
class SynthesisTest : public EquipTest {
protected:
    // A popup of the good over a details screen made directly, as a material opens one.
    std::shared_ptr<SynthesisLayer> openSub(const std::shared_ptr<GeneralsDetails>& details, int goodId) {
        auto popup = SynthesisLayer::createSynthesisLayer();
        engine::NodePtr layer = popup->showSubSynthesisInfo(details->getScene().get(), details, goodId, nullptr);
        details->pushFunctionLayer(layer);
        closeLayer(*popup, layer);
        // The frames let the new popup settle before the caller reads its widgets.
        game->frames(2);
        return popup;
    }
};

// The number of entries in a recipe picks the panel, and the panel's word is part of the widget
// names inside it. Entries are read back in order, so a right set in the wrong order fails too.
TEST_F(SynthesisTest, EachRecipeShowsInThePanelOfItsSizeInRecipeOrder) {
    struct Case {
        int good;
        const char* word;
        std::vector<int> ids, needs;
    };
    const std::vector<Case> cases = {
        {30211, "one", {40211}, {3}},                             // a scroll: its fragment
        {20211, "two", {30211, 20111}, {1, 1}},                   // scroll, the grade-1 piece
        {20511, "three", {30511, 40511, 20411}, {1, 2, 1}},       // scroll, fragments, piece
        {20530, "four", {30530, 40530, 20430, 20420}, {1, 2, 1, 1}}, // armour takes a helmet too
    };
    PlayerState s;
    s.heroes = {heroRecord(kHero, 30, 100, 1, "blue1")};
    // Some materials are held, but too few to complete any of the recipes: 2 of the 3 fragments
    // for 30211, and one of the four entries of 20530. So each popup must report itself short and
    // dim its button.
    s.goods = {{40211, 2}, {30530, 1}};
    load(s);
    auto details = showDetails(kHero);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        auto popup = openSub(details, c.good);
        // All four panels are looked at, so one left visible beside the right one is caught.
        for (const char* w : {"one", "two", "three", "four"})
            EXPECT_EQ(topShown(std::string("Panel_") + w + "_les"), std::string(w) == c.word) << w;
        std::vector<int> ids, needs;
        for (std::size_t j = 1; j <= c.ids.size(); ++j) {
            // For the second entry of a two-entry recipe this gives "02estwo", as in
            // "Equipment_son_02estwo".
            const std::string suffix = "0" + std::to_string(j) + "es" + c.word;
            // The icon's tag carries the good's id, so the id can be read without comparing
            // pictures.
            ids.push_back(top("Equipment_son_" + suffix)->getTag());
            needs.push_back(std::stoi(topText("need_number_" + suffix)));
        }
        EXPECT_THAT(ids, ElementsAreArray(c.ids));
        EXPECT_THAT(needs, ElementsAreArray(c.needs));
        EXPECT_TRUE(popup->isShort());
        EXPECT_FALSE(top("Button_synthesis_es")->isBright());
        EXPECT_TRUE(topShown("back_buttones1")) << "no equip button away from a slot";
        EXPECT_FALSE(topShown("wear_Button_es"));
    }
    // Sizes just outside one to four have no panel and give an empty word.
    EXPECT_EQ(SynthesisLayer::panelWord(0), "");
    EXPECT_EQ(SynthesisLayer::panelWord(5), "");
}

TEST_F(SynthesisTest, AShortRecipeIsToldBeforeTooLittleGoldAndGoldEqualToThePriceIsEnough) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> goods;
        long long gold;
        const char* toast; // nullptr: sent
    };
    // The recipe takes one scroll and one grade-1 piece and costs 600. The first row lacks the
    // scroll and the gold and is told of the scroll; 599 is refused for the gold, and 600 goes
    // through and leaves exactly 0.
    const std::vector<Case> cases = {
        {"short and poor", {{20111, 1}}, 0, SynthesisLayer::kShort},
        {"all held, one gold short", {{20111, 1}, {30211, 1}}, 599, SynthesisLayer::kNoGold},
        {"all held, the price exactly", {{20111, 1}, {30211, 1}}, 600, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {heroRecord(kHero, 10, 100, 1, "green")};
        s.goods = c.goods;
        load(s);
        wallet(c.gold, 5);
        openSlot(1);
        ASSERT_TRUE(topShown("wear_Button_es"));
        press("Button_synthesis_es");
        if (c.toast) {
            ASSERT_FALSE(toasts().empty());
            EXPECT_EQ(toasts().back(), c.toast);
            // A refusal is settled before anything is sent, so the server has nothing to answer
            // and the rest of the round does not apply.
            EXPECT_EQ(countOfWord("compoundProp"), 0);
            continue;
        }
        untilAnswered();
        game->frames(2);
        EXPECT_EQ(countOfWord("compoundProp"), 1);
        EXPECT_EQ(requestsOf("compoundProp").front()["propid"], 20211);
        EXPECT_EQ(requestsOf("compoundProp").front()["heroId"], kHero);
        // Both materials were single, so they drop to 0 as the one new piece appears. The server
        // is asked for the same figures below, so a result shown only on the client would fail.
        EXPECT_EQ(UserData::getInstance().getUserGold(), 0);
        EXPECT_EQ(held(20211), 1);
        EXPECT_EQ(held(30211), 0);
        EXPECT_EQ(held(20111), 0);
        EXPECT_EQ(topText("number_es_01_1"), "1");
        EXPECT_THAT(toasts(), ::testing::Contains(std::string(SynthesisLayer::kDone)));
        EXPECT_EQ(serverHolds(20211), 1);
        EXPECT_EQ(serverHolds(30211), 0);
        EXPECT_EQ(serverPlayer()["gold"], 0);
        // The piece made, the slot's popup equips it.
        game->runFor(3);
        press("wear_Button_es");
        untilAnswered();
        game->runFor(0.5);
        EXPECT_EQ(hero()->getEquipmentState(1), g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT);
        EXPECT_EQ(serverHero()["equipment_1"], 20211);
        // Equipping moves the piece from the inventory to the hero, so the count goes back from 1
        // to 0.
        EXPECT_EQ(held(20211), 0);
        EXPECT_EQ(countOf("military_officer_equip_bg_1"), 0) << "an equip closes the popup";
    }
}

// Two syntheses of the same scroll, three fragments each: the fragments go 6, 3, 0 and the scrolls
// 0, 1, 2. The first shows the refresh reaching the popup directly below, the second that it gets
// to the bottom with the middle one missing.
TEST_F(SynthesisTest, ASynthesisThreePopupsUpRefreshesEveryPopupBelowAlsoPastAClosedOne) {
    PlayerState s;
    // Grade green1: slot 1 needs 20311 (its scroll and 20211); 20211 needs 30211 and 20111; 30211 three fragments.
    s.heroes = {heroRecord(kHero, 20, 100, 1, "green1")};
    s.goods = {{40211, 6}, {20111, 1}, {30311, 1}};
    load(s);
    wallet(50000, 5);
    openSlot(1);
    // The scroll comes first in the recipe, so the piece that can be opened further is the second
    // entry.
    ASSERT_EQ(top("Equipment_son_02estwo")->getTag(), 20211);
    press("Equipment_son_02estwo");
    ASSERT_EQ(countOf("military_officer_equip_bg_1"), 2);
    ASSERT_EQ(top("Equipment_son_01estwo")->getTag(), 30211);
    press("Equipment_son_01estwo");
    ASSERT_EQ(countOf("military_officer_equip_bg_1"), 3);
    EXPECT_EQ(topText("have_number_01esone"), "6");
    press("Button_synthesis_es");
    untilAnswered();
    game->frames(2);
    EXPECT_EQ(held(30211), 1);
    EXPECT_EQ(topText("have_number_01esone"), "3");
    // Close the top one (once the toast, which holds the touches, is gone): the middle popup counts the scroll
    // and may now make its piece.
    game->runFor(3);
    press("Button_noes1");
    game->runFor(0.3);
    ASSERT_EQ(countOf("military_officer_equip_bg_1"), 2);
    EXPECT_EQ(topText("have_number_01estwo"), "1");
    // The middle recipe now has its one scroll and its one 20111, so its button lights up without
    // the popup having been reopened.
    EXPECT_TRUE(top("Button_synthesis_es")->isBright());

    // Again up to three, then the middle one closes: the slot's popup is still refreshed.
    press("Equipment_son_01estwo");
    ASSERT_EQ(countOf("military_officer_equip_bg_1"), 3);
    std::vector<engine::ui::WidgetPtr> panels;
    // A parent is listed before its children and siblings in their order, so the popups come out
    // from the bottom up: the slot's at 0, the middle at 1, the top at 2. It is a std::function
    // because it calls itself.
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
        for (const auto& child : n->getChildren()) {
            if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(child);
                w && w->getName() == "military_officer_equip_bg_1")
                panels.push_back(w);
            walk(child);
        }
    };
    walk(root());
    ASSERT_EQ(panels.size(), 3u);
    auto bottomCount = findIn<engine::ui::Text>(panels[0], "have_number_02estwo");
    // The count of 20211 is 0 before and after this synthesis, so a label that was not refreshed
    // would look right. The marker text makes the refill visible.
    bottomCount->setString("stale");
    // The middle popup goes (the panel sits in the layout root, which sits in the popup layer).
    engine::NodePtr middleLayer = panels[1]->getParent()->getParent()->shared_from_this();
    // The layer is taken straight out of the tree while the popup opened from it stays up. The
    // refresh from the top one must then get past the gap to reach the slot's popup.
    middleLayer->removeFromParent();
    game->frames(2);
    press("Button_synthesis_es");
    untilAnswered();
    game->frames(2);
    EXPECT_EQ(held(30211), 2);
    EXPECT_EQ(bottomCount->getString(), "0") << "the slot's popup filled again from the inventory";
}

// With no inventory in the reply, the client works out the result itself: 4 fragments less 3 leave
// 1, one scroll is added, and 1000 gold less the price of 200 leaves 800.
TEST_F(SynthesisTest, AnAcceptedReplyWithoutTheInventoryMakesTheGoodHere) {
    PlayerState s;
    s.heroes = {heroRecord(kHero, 10, 100, 1, "green")};
    s.goods = {{40211, 4}};
    load(s);
    wallet(1000, 5);
    auto details = showDetails(kHero);
    openSub(details, 30211);
    std::vector<HttpPendingRequest> sent;
    setHttpRequestInterceptor([&](HttpPendingRequest r, const Json&) { sent.push_back(std::move(r)); });
    press("Button_synthesis_es");
    setHttpRequestInterceptor(nullptr);
    // The next line takes the first request, so an empty list has to stop the test here.
    ASSERT_EQ(sent.size(), 1u);
    handleHttpCompletion(sent.front(), engine::HttpResponse{true, 200, R"({"status":200})", ""});
    game->frames(2);
    EXPECT_EQ(held(30211), 1);
    EXPECT_EQ(held(40211), 1);
    EXPECT_EQ(UserData::getInstance().getUserGold(), 800);
    // Falling back is not silent: the log says that the props were missing.
    EXPECT_TRUE(logged("compoundProp: the reply carries no props"));
}

// The first row fails on both counts and is told of the missing piece, which fixes the order. The
// other two fail on one count each, so each message is also seen by itself.
TEST_F(SynthesisTest, EquipRefusalsTellTheMissingPieceBeforeTheLevel) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::pair<int, int>> goods;
        const char* toast;
    };
    // 20211 asks level 5.
    const std::vector<Case> cases = {
        {"neither held nor the level", 3, {}, equip_rules::kNotHeld},
        {"held, the level too low", 3, {{20211, 1}}, equip_rules::kLevelTooLow},
        {"not held at a level enough", 8, {}, equip_rules::kNotHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        s.heroes = {heroRecord(kHero, c.level, 100, 1, "green")};
        s.goods = c.goods;
        load(s);
        openSlot(1);
        press("wear_Button_es");
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), c.toast);
        // Both refusals are decided locally, so no equip request goes out.
        EXPECT_EQ(countOfWord("equipHero"), 0);
    }
}

} // namespace
} // namespace equip_test
