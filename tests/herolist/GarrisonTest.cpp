// The garrison page of the hero list: its two slots and the available heroes
// with 0, 1 and 2 posted, the garrison full, a posting and a withdrawal
// through the local server (the garrison task counted for the posting only),
// a refusal, posted ids that name no owned hero, and the rules pop-up.
#include "HeroListFixture.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "ui/hero/GuardLayer.h"

namespace herolist_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A hero's row as the tests compare it: whose it is and where it stands. Exact comparison of the
// floats works because the expected positions are whole numbers.
struct Placed {
    int id;
    engine::Vec2 at;
    bool operator==(const Placed& o) const { return id == o.id && at.x == o.at.x && at.y == o.at.y; }
};
// googletest finds this through the namespace of Placed, so the two must stay together. A failed
// match then reads "101 at (0, 157)" and not a dump of bytes.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << p.id << " at (" << p.at.x << ", " << p.at.y << ")";
}

// The garrison page keeps the posted heroes in two slots and lists the others in a scroll view
// below. The helpers read both parts back as ids with positions, and garrisonCounts tells how
// often the manager reported a posting for the task.
class GarrisonTest : public HeroScreensTest {
protected:
    void SetUp() override {
        HeroScreensTest::SetUp();
        // Set for each test anew: googletest builds a fresh fixture every time, and the callback
        // must count in the one now running.
        ManagerFightConfig::setGarrisonTaskCounter([this] { ++garrisonCounts; });
    }
    // Five heroes: 101 at level 12, then 110, 107 and 104 at level 8 (110 and 107 tie on attack), 102 at 3.
    void openGarrison(const std::vector<int>& posted, bool allFive = true) {
        // The heroes are listed out of level order, 104 before 107 and 110, so the order on the
        // page must come from sorting. In the tie 110 goes before 107, the higher id first.
        // Without allFive, 102 is left out.
        PlayerState s;
        s.heroes = {heroRecord(101, 12, 100), heroRecord(104, 8, 90), heroRecord(107, 8, 95), heroRecord(110, 8, 95)};
        if (allFive) s.heroes.push_back(heroRecord(102, 3, 70));
        s.garrison = posted;
        load(s);
        open(g_enum_scene_id::GENERALS_LIST);
        // The hero list opens on another tab, so the garrison page has to be chosen before its
        // widgets can be read.
        run("tap category_sword_bt_0");
        game->frames(1);
    }
    // An empty slot is known by its background picture. The results come in child order, the lower
    // slot (y 75) before the upper (y 232), and the expected lists rely on that.
    static std::vector<engine::Vec2> emptySlots() {
        std::vector<engine::Vec2> out;
        for (const auto& child : find("zhenshouceng")->getChildren())
            if (auto s = engine::nodeCast<engine::Sprite>(child); s && s->getFileName() == "weapon_list_bg_nor.png")
                out.push_back(s->getPosition());
        return out;
    }
    // Looks at direct children only and takes the rows by name, so one function serves both the
    // slots and the list. A row without an id would give 0.
    static std::vector<Placed> rowsIn(const engine::NodePtr& holder) {
        std::vector<Placed> out;
        for (const auto& child : holder->getChildren())
            if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(child); w && w->getName() == "State_bar")
                out.push_back({initJsonData<int>(w->getUserValue("n_id"), 0), w->getPosition()});
        return out;
    }
    static std::vector<Placed> slotRows() { return rowsIn(find("zhenshouceng")); }
    static std::shared_ptr<engine::ui::ScrollView> available() {
        return find<engine::ui::ScrollView>("zhenshouliebiao");
    }
    static std::vector<Placed> availableRows() { return rowsIn(available()->getInnerContainer()); }
    int garrisonCounts = 0;
};

TEST_F(GarrisonTest, ThePageShowsThePostedInTheirSlotsAndTheRestBelowInLevelOrder) {
    struct PageCase {
        const char* what;
        std::vector<int> posted;
        bool allFive;
        std::vector<engine::Vec2> empty;
        std::vector<Placed> slots;
        float height;
        std::vector<int> available; // in level order, 165 apart from the top
    };
    // The view is 402 high and holds two rows of 165. Each row beyond two adds 165, so five
    // available heroes give 402 + 3 * 165 = 897 and two give 402.
    const std::vector<PageCase> cases = {
        {"none posted", {}, true, {{340, 75}, {340, 232}}, {}, 402 + 3 * 165, {101, 110, 107, 104, 102}},
        {"one posted: it takes the upper slot",
         {101},
         true,
         {{340, 75}},
         {{101, {0, 157}}},
         402 + 2 * 165,
         {110, 107, 104, 102}},
        {"two posted", {101, 104}, true, {}, {{101, {0, 157}}, {104, {0, 0}}}, 402 + 165, {110, 107, 102}},
        {"two available: the list as tall as it is",
         {101, 104},
         false,
         {},
         {{101, {0, 157}}, {104, {0, 0}}},
         402,
         {110, 107}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openGarrison(c.posted, c.allFive);
        EXPECT_TRUE(find("zhenshou")->isVisible());
        EXPECT_FALSE(heroList()->isVisible());
        EXPECT_EQ(textIn(root(), "title_1"), "武将雇佣");
        EXPECT_TRUE(find("Panel_money")->isVisible());
        EXPECT_THAT(emptySlots(), ElementsAreArray(c.empty));
        EXPECT_THAT(slotRows(), ElementsAreArray(c.slots));
        EXPECT_FLOAT_EQ(available()->getInnerContainerSize().height, c.height);
        std::vector<Placed> rows;
        // Rows hang from the top edge, counted up from the bottom: with a height of 897 the five
        // stand at 732, 567, 402, 237 and 72. The last is at 72 in every case, as 402 - 2 * 165 =
        // 72.
        for (std::size_t i = 0; i < c.available.size(); ++i)
            rows.push_back({c.available[i], {0, c.height - 165 * float(i + 1)}});
        EXPECT_THAT(availableRows(), ElementsAreArray(rows));
        for (const auto& row : find("zhenshouceng")->getChildren())
            if (row->getName() == "State_bar") {
                // A row has both buttons, and being posted decides which one shows: a slot's row
                // offers the withdrawal only and carries its battle mark.
                EXPECT_TRUE(findIn(row, "zhenshou_quxiao")->isVisible());
                EXPECT_FALSE(findIn(row, "zhenshou_zhuzhen")->isVisible());
                EXPECT_TRUE(findIn(row, "have_to_battle")->isVisible());
            }
    }
    // Back on a hero tab the list and its title return.
    run("tap category_all_bt");
    EXPECT_FALSE(find("zhenshou")->isVisible());
    EXPECT_EQ(textIn(root(), "title_1"), "武将列表");
    EXPECT_TRUE(find("status_top_generals_bg")->isVisible());
}

TEST_F(GarrisonTest, WithTwoPostedEveryGarrisonButtonSaysTheGarrisonIsFull) {
    openGarrison({101, 104});
    // The posted rows come first and hide theirs: the third is the first available hero's.
    tapNth("zhenshou_zhuzhen", 3);
    EXPECT_THAT(toasts(), ElementsAre("助阵武将已满"));
    // Lets the first message go, so that the single entry expected below comes from the second
    // tap.
    game->runFor(1.2);
    tapNth("zhenshou_zhuzhen", 3);
    EXPECT_THAT(toasts(), ElementsAre("助阵武将已满")) << "the button answers at once";
    game->frames(2);
    // The full garrison is noticed before anything is sent. The frames above give a wrongly made
    // request the time to appear.
    EXPECT_TRUE(requestsOf("setEmploySelfInfo").empty());
}

TEST_F(GarrisonTest, APostingAndAWithdrawalGoThroughTheServerAndOnlyThePostingCounts) {
    openGarrison({});
    tapNth("zhenshou_zhuzhen", 1); // 101, the first available
    untilAnswered();
    EXPECT_THAT(g_managerfinghtconfig->getGeneralsData(), ElementsAre(101));
    // The first hero posted takes the upper slot, so the empty one left is the lower, at y 75.
    EXPECT_THAT(slotRows(), ElementsAre(Placed{101, {0, 157}}));
    EXPECT_THAT(emptySlots(), ElementsAre(engine::Vec2{340, 75}));
    // 101 has left the list below, which moves the next in level order, 110, to its head.
    EXPECT_EQ(availableRows().front().id, 110);
    EXPECT_EQ(garrisonCounts, 1);

    tapNth("zhenshou_quxiao", 1);
    untilAnswered();
    EXPECT_TRUE(g_managerfinghtconfig->getGeneralsData().empty());
    EXPECT_TRUE(slotRows().empty());
    EXPECT_EQ(availableRows().front().id, 101) << "back at its place in the level order";
    // Still 1: the withdrawal was answered as well but must not count for the task.
    EXPECT_EQ(garrisonCounts, 1);

    const std::vector<Json> sent = requestsOf("setEmploySelfInfo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["isup"], 1);
    EXPECT_EQ(sent[0]["heroid"], 101);
    // A posting is marked by isup 1, while a withdrawal leaves the field out altogether and names
    // only the hero.
    EXPECT_FALSE(sent[1].contains("isup"));
    EXPECT_EQ(sent[1]["heroid"], 101);
}

TEST_F(GarrisonTest, ARefusalLeavesThePageAndTheButtonRestsItsFourSeconds) {
    openGarrison({});
    // The fault is scripted for one request, so the later tap that gets through is accepted.
    game->server().scriptFault("setEmploySelfInfo", devserver::Fault::refuse(5212), 1);
    tapNth("zhenshou_zhuzhen", 1);
    untilAnswered();
    EXPECT_THAT(toasts(), Contains("武将已存在"));
    EXPECT_TRUE(g_managerfinghtconfig->getGeneralsData().empty());
    EXPECT_TRUE(slotRows().empty());
    EXPECT_EQ(garrisonCounts, 0);
    // The tap at 2 seconds falls within the four and is dropped. After 3 more the guard is over,
    // which also shows that the dropped tap did not start it again, since only 3 seconds have
    // passed since then.
    game->runFor(2);
    tapNth("zhenshou_zhuzhen", 1);
    game->frames(2);
    EXPECT_EQ(requestsOf("setEmploySelfInfo").size(), 1u) << "refused silently within its guard";
    game->runFor(3);
    tapNth("zhenshou_zhuzhen", 1);
    untilAnswered();
    EXPECT_EQ(requestsOf("setEmploySelfInfo").size(), 2u);
    EXPECT_THAT(g_managerfinghtconfig->getGeneralsData(), ElementsAre(101));
}

TEST_F(GarrisonTest, APostedHeroTheRosterLacksShowsFromTheTablesAndCanBeWithdrawn) {
    // 105 is not owned; 999 no table knows: its slot counts, and stays empty.
    openGarrison({105, 999});
    // Both ids use up a slot, so no empty background is drawn, yet only 105 gets a row. The gap
    // left by 999 is reported in the log.
    EXPECT_THAT(slotRows(), ElementsAre(Placed{105, {0, 157}}));
    EXPECT_TRUE(emptySlots().empty());
    EXPECT_TRUE(logged("garrison: hero 999 is posted but the hero tables cannot build it"));
    EXPECT_EQ(textIn(find("zhenshouceng"), "name_equip"), "逐风");
    // The roster has no level for 105, so the row built from the tables shows level 1.
    EXPECT_EQ(textIn(find("zhenshouceng"), "lv_num_equip"), "1");

    tapNth("zhenshou_quxiao", 1);
    untilAnswered();
    EXPECT_THAT(g_managerfinghtconfig->getGeneralsData(), ElementsAre(999));
    EXPECT_TRUE(slotRows().empty());
    // 999 is now the only one posted and moves to the upper slot, where it again shows nothing.
    // Only the lower slot has the empty background.
    EXPECT_THAT(emptySlots(), ElementsAre(engine::Vec2{340, 75}));
}

TEST_F(GarrisonTest, TheRulesPopUpScrollsItsFourLinesFromTheTop) {
    openGarrison({});
    run("tap zhenzhoushuoming");
    game->runFor(0.2);
    auto text = find<engine::ui::Text>("wenzishuoming");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "1、任何武将可以派往镇守营地,但不是所有武将都会被雇佣.\n"
                                 "2、雇佣武将与本战队的同名武将不能同时上场.\n"
                                 "3、每场战斗值可以助阵一名武将,无论胜负,佣金不退还.\n"
                                 "4、镇守武将可参与战役,黄沙百战,Velmora列传的战斗.");
    auto area = find<engine::ui::ScrollView>("gundongceng");
    // With the anchor at the top left, the y position is the text's top edge. Taking the greater
    // of the two heights keeps the first line at the top: a text of 300 in a view of 400 would
    // start at 400, and one of 500 at 500 in an inner area just as tall.
    EXPECT_EQ(text->getAnchorPoint(), (engine::Vec2{0, 1}));
    // As wide as the view, so the text runs on downwards and needs no sideways scroll.
    EXPECT_FLOAT_EQ(text->getContentSize().width, area->getContentSize().width);
    EXPECT_FLOAT_EQ(text->getPositionY(), std::max(text->getContentSize().height, area->getContentSize().height));
    EXPECT_FLOAT_EQ(area->getInnerContainerSize().height,
                    std::max(text->getContentSize().height, area->getContentSize().height));

    run("tap no_button_bg");
    game->runFor(0.2);
    // Closed by its button here, then opened again to show that a touch on the backdrop closes it
    // too.
    EXPECT_FALSE(find("wenzishuoming"));
    run("tap zhenzhoushuoming");
    game->runFor(0.2);
    run("touch 360 60"); // the backdrop, below the panel
    game->frames(2);
    EXPECT_FALSE(find("wenzishuoming"));
}

} // namespace
} // namespace herolist_test
