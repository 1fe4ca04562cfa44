// The hero-set editor: five pages, the current set's mark and the arrows as
// the pages turn, a pick from the hero list into an empty slot and into a
// filled one, a pick of a hero already in the set refused, the rows' taps,
// the back button home, and a set the server refused shown as it was put back.
#include "HeroListFixture.h"
#include "engine/Sprite.h"
#include "engine/ui/PageView.h"
#include "ui/hero/HeroPickRequest.h"

namespace herolist_test {
namespace {

using ::testing::ElementsAre;

class EditorTest : public HeroScreensTest {
protected:
    // Set 1 full, set 2 with slot 2 empty; 104 has three stars, 107 five, 110 two.
    void openEditor(int currentSet = 1) {
        PlayerState s;
        s.heroes = {heroRecord(101, 12, 100), heroRecord(104, 8, 90, 3), heroRecord(107, 8, 95, 5),
                    heroRecord(110, 8, 95, 2)};
        s.heroSets = {{"1", {101, 104, 107}}, {"2", {101, nullptr, 104}}};
        s.heroSet = currentSet;
        load(s);
        g_managerfinghtconfig->setCurrentFightIndex(currentSet);
        open(g_enum_scene_id::HOME_PAGE_SCENE);
        open(g_enum_scene_id::WEAPON_CONFING_INFO);
        editor = game->runningScene();
    }
    static std::shared_ptr<engine::ui::PageView> pages() { return find<engine::ui::PageView>("page_view"); }
    static engine::NodePtr page(int set) { return pages()->getPage(size_t(set - 1)); }
    static engine::ui::WidgetPtr row(int set, int slot) {
        auto list = findIn<engine::ui::ListView>(page(set), "listview");
        return list ? list->getItem(size_t(slot - 1)) : nullptr;
    }
    static engine::ui::WidgetPtr card(int set, int slot) {
        return findIn(findIn(page(set), "bg2"), "chara" + std::to_string(slot));
    }
    static int portraits(const engine::ui::WidgetPtr& c) {
        int n = 0;
        for (const auto& child : c->getChildren())
            n += child->getTag() == 1 && engine::nodeCast<engine::Sprite>(child) != nullptr;
        return n;
    }
    static std::vector<int> stars(const engine::ui::WidgetPtr& r) {
        std::vector<int> lit;
        for (int k = 1; k <= 5; ++k)
            if (findIn(r, "star_state_" + std::to_string(k))->isVisible()) lit.push_back(k);
        return lit;
    }
    void turnTo(int set) {
        pages()->scrollToPage(size_t(set - 1));
        game->runFor(0.4);
    }
    // The pick the hero list would make: the row of that hero in the pushed list.
    void pick(int heroId) {
        ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
        int k = 0;
        for (int id : rowIds()) {
            ++k;
            if (id == heroId) break;
        }
        tapNth("State_bar", k);
        game->frames(2);
    }
    engine::Scene* editor = nullptr;
};

TEST_F(EditorTest, TheMarkOfTheCurrentSetAndTheArrowsFollowThePages) {
    openEditor(3);
    EXPECT_EQ(pages()->getPages().size(), 5u);
    struct PageCase {
        int set;
        bool mark, left, right;
    };
    EXPECT_FALSE(find("main_set")->isVisible()) << "the first page shows set 1";
    EXPECT_FALSE(find("left")->isVisible());
    for (const PageCase& c :
         {PageCase{2, false, true, true}, PageCase{3, true, true, true}, PageCase{4, false, true, true},
          PageCase{5, false, true, false}, PageCase{1, false, false, true}}) {
        SCOPED_TRACE(c.set);
        turnTo(c.set);
        EXPECT_EQ(find("main_set")->isVisible(), c.mark);
        EXPECT_EQ(find("left")->isVisible(), c.left);
        EXPECT_EQ(find("right")->isVisible(), c.right);
        EXPECT_EQ(textIn(root(), "set_now"), std::to_string(c.set));
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(find("point_" + std::to_string(k))->isVisible(), k == c.set);
    }
    // The arrows turn the page on their touch.
    run("press right");
    run("release");
    game->runFor(0.4);
    EXPECT_EQ(pages()->getCurrentPageIndex(), 1);
}

TEST_F(EditorTest, PicksFillASlotAndAHeroAlreadyInTheSetIsRefused) {
    openEditor();
    turnTo(2);
    EXPECT_TRUE(findIn(row(2, 2), "battle_click_bar")->isVisible());
    EXPECT_FALSE(findIn(row(2, 2), "frame_state")->isVisible());
    EXPECT_EQ(portraits(card(2, 2)), 0);

    run("tap-nth State_bar 5"); // set 2's second row: the prompt (three rows of set 1 come first)
    game->frames(2);
    pick(101); // stands in slot 1 of set 2
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST) << "refused: the list stays";
    EXPECT_TRUE(requestsOf("setHeroSet").empty());
    game->runFor(3.5); // the rows rest after a refusal
    pick(110);
    EXPECT_EQ(game->runningScene(), editor);
    EXPECT_EQ(portraits(card(2, 2)), 1);
    EXPECT_EQ(textIn(row(2, 2), "Name_state"), "磐石");
    EXPECT_TRUE(findIn(row(2, 2), "frame_state")->isVisible());
    EXPECT_FALSE(findIn(row(2, 2), "battle_click_bar")->isVisible());
    EXPECT_THAT(stars(row(2, 2)), ElementsAre(1, 2));
    settle();
    const std::vector<Json> sent = requestsOf("setHeroSet");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["setId"], 2);
    EXPECT_EQ(sent[0]["heroSet"], (Json{101, 110, 104}));

    // A row filled from the prompt can be tapped again; five stars replace two.
    run("tap-nth State_bar 5");
    game->frames(2);
    pick(107);
    EXPECT_EQ(textIn(row(2, 2), "Name_state"), "炽羽");
    EXPECT_THAT(stars(row(2, 2)), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(portraits(card(2, 2)), 1) << "one portrait of the new hero";

    // A row filled when the screen was built takes no tap.
    game->runFor(3.5);
    run("tap-nth State_bar 4");
    game->frames(2);
    EXPECT_EQ(game->runningScene(), editor);
}

TEST_F(EditorTest, ACardReplacesTheHeroOfItsSlot) {
    openEditor();
    tapNth("chara2", 1); // set 1, slot 2: 104 with three stars
    game->frames(2);
    pick(110);
    EXPECT_THAT(stars(row(1, 2)), ElementsAre(1, 2));
    EXPECT_EQ(portraits(card(1, 2)), 1);
    EXPECT_EQ(g_managerfinghtconfig->getHeroSet(1), (HeroSet{101, 110, 107}));
}

TEST_F(EditorTest, BackGoesHomeWithHomeTheOnlyEntry) {
    openEditor();
    run("tap back_bt");
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::HOME_PAGE_SCENE);
    const auto entries = g_scenesequence->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, g_enum_scene_id::HOME_PAGE_SCENE);
}

TEST_F(EditorTest, ASetTheServerRefusedShowsPutBack) {
    openEditor();
    game->server().scriptFault("setHeroSet", devserver::Fault::refuse(5206), 1);
    turnTo(2);
    run("tap-nth State_bar 5");
    game->frames(2);
    pick(110);
    EXPECT_EQ(textIn(row(2, 2), "Name_state"), "磐石");
    untilAnswered();
    EXPECT_EQ(g_managerfinghtconfig->getHeroSet(2), (HeroSet{101, std::nullopt, 104}));
    EXPECT_TRUE(findIn(row(2, 2), "battle_click_bar")->isVisible()) << "the row shows its prompt again";
    EXPECT_FALSE(findIn(row(2, 2), "frame_state")->isVisible());
    EXPECT_EQ(portraits(card(2, 2)), 0);
    EXPECT_EQ(portraits(card(2, 1)), 1);
    // The prompt still picks.
    game->runFor(1.2);
    run("tap-nth State_bar 5");
    game->frames(2);
    EXPECT_EQ(sceneId(), g_enum_scene_id::GENERALS_LIST);
}

} // namespace
} // namespace herolist_test
