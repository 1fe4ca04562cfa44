/*
 * Exercises the ManagerGood inventory and the good records it builds, using a small set of fixture
 * tables. The fixture clears the manager before and after a test, so held goods do not carry over,
 * and it routes log lines and slot-state notifications into its own members, where tests can
 * inspect them. Tests usually load held goods from inline JSON through initHoldGoods, act through
 * the manager, then read back by id or by kind. Record pointers kept across calls matter as much
 * as the numbers: they show whether the manager changed a held record in place, let it go or made
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "manager/ManagerGood.h"

namespace {
namespace K = g_enum_n_good_type;
namespace P = g_enum_n_priority_type;
using engine::Json;

class Inventory : public ::testing::Test {
protected:
    // The paths are set before getInstance, so what the manager reads comes from the fixture
    // tables. The updater is installed before clear and the tests still see it counting, so
    // clearing the manager must leave it in place.
    void SetUp() override {
        engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
        engine::FileUtils::getInstance().setSearchPaths({"tests/fixtures/records_goods"});
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        ManagerGood::setEquitmentStateUpdater([this] { ++updates; });
        ManagerGood::clear();
        goods = &ManagerGood::getInstance();
    }
    // Both callbacks capture this, so they have to be detached before the fixture object is
    // destroyed. The manager is cleared first, while they can still be called.
    void TearDown() override {
        ManagerGood::clear();
        ManagerGood::setEquitmentStateUpdater(nullptr);
        engine::setLogSink(nullptr);
    }
    // Wraps the text in the "props" object that initHoldGoods looks for; a reply without that key
    // is ignored.
    static Json props(const char* text) { return Json{{"props", Json::parse(text)}}; }
    // Matches a substring, so a test fixes only the part of the line that names the table or good.
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }
    // Returns the ids in the list's current order, which the sorting tests rely on. The kind must
    // be 1 to 5: getHoldBaseGoodList gives null outside that range, and the result is dereferenced
    // here.
    std::vector<int> ids(int kind) {
        std::vector<int> out;
        for (auto& g : *goods->getHoldBaseGoodList(kind))
            out.push_back(g->getId());
        return out;
    }

    ManagerGood* goods = nullptr;
    std::vector<std::string> log;
    int updates = 0;
};
} // namespace

TEST_F(Inventory, RecordsFromEachTable) {
    auto e = goods->getGoodById(2002);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getType(), K::EQUIPMENT);
    EXPECT_EQ(e->getGrade(), g_enum_n_good_grade::GREEN);
    EXPECT_EQ(e->getStringGrade(), "green");
    EXPECT_EQ(e->getPriorityType(), P::SYNTHESIS);
    EXPECT_EQ(e->getLevelLimit(), 10);
    EXPECT_EQ(e->getSynthesisPrice(), 500);
    EXPECT_DOUBLE_EQ(e->getEquipmentAddValue(g_enum_n_equipment_add_value::AP), 30);
    EXPECT_DOUBLE_EQ(e->getEquipmentAddValue(g_enum_n_equipment_add_value::VIOLENCE), 5);
    EXPECT_DOUBLE_EQ(e->getEquipmentAddValue(g_enum_n_equipment_add_value::LUCK), 2);
    EXPECT_DOUBLE_EQ(goods->getGoodById(2005)->getEquipmentAddValue(g_enum_n_equipment_add_value::DEF_SUSTAIN), 0.1);
    EXPECT_EQ(e->getHoldNumber(), 0);
    // A grade text outside the five is white; a missing price is -1; a null priority is DROP.
    auto odd = goods->getGoodById(2006);
    EXPECT_EQ(odd->getGrade(), 1);
    EXPECT_EQ(odd->getSellPrice(), -1);
    EXPECT_EQ(odd->getPriorityType(), P::DROP);

    EXPECT_EQ(goods->getGoodById(3001)->getPriorityType(), P::SYNTHESIS);
    EXPECT_EQ(goods->getGoodById(3002)->getPriorityType(), P::DROP); // no fragment
    EXPECT_EQ(goods->getGoodById(4002)->getPriorityType(), P::DROP);
    auto text = goods->getGoodById(5001);
    EXPECT_EQ(text->getPriorityType(), P::TEXT);
    EXPECT_EQ(text->getDropInfo(), "在精英关卡中获得。");
    EXPECT_EQ(goods->getGoodById(5002)->getPriorityType(), P::DROP);
    auto gold = goods->getGoodById(6002);
    EXPECT_EQ(gold->getSupplyType(), g_enum_s_supply_type::GOLD);
    EXPECT_DOUBLE_EQ(gold->getSupplyValue(), 1000);
    // A supply can have type 0, which none of the typed supplies here report.
    EXPECT_EQ(goods->getGoodById(6004)->getSupplyType(), 0);
    // Held by two tables: the later kind wins.
    EXPECT_EQ(goods->getGoodById(7001)->getType(), K::SUPPLY);
    // A key that is not the id's decimal text names nothing, and is reported.
    EXPECT_EQ(goods->getGoodById(6005), nullptr);
    EXPECT_TRUE(logged("AllSupplys.json: good 06005"));
    EXPECT_EQ(goods->getGoodById(9999), nullptr);
    // Text ids are matched as written. "02002" has the numeric value 2002 but still finds nothing.
    EXPECT_EQ(goods->getGoodById(std::string_view("2002"))->getId(), 2002);
    EXPECT_EQ(goods->getGoodById(std::string_view("02002")), nullptr);
    // Every call makes a record of its own.
    EXPECT_NE(goods->getGoodById(2002), goods->getGoodById(2002));
}

TEST_F(Inventory, HeldCountsStopAt999) {
    // Only the top is bounded: 1000 becomes 999, while -2 is stored as it is. The input is a long
    // long because 5000000000 does not fit a 32-bit int.
    const std::pair<long long, int> cases[] = {
        {0, 0}, {3, 3}, {998, 998}, {999, 999}, {1000, 999}, {5000000000LL, 999}, {-2, -2}};
    for (auto [in, held] : cases) {
        BaseGood g;
        g.setHoldNumber(in);
        EXPECT_EQ(g.getHoldNumber(), held) << in;
    }
}

TEST_F(Inventory, InitHoldGoodsReplacesTheInventoryWhole) {
    // Fills three kinds first, so the second load has equipment, a soul and a supply to replace.
    goods->initHoldGoods(props(R"({"2001": {"num": 2}, "5001": {"num": 4}, "6001": {"num": 7}})"));
    auto oldSword = goods->getHoldBaseGoogById(2001);
    ASSERT_TRUE(oldSword);
    EXPECT_EQ(updates, 1);

    // Only two of these eight entries end up held: 2002 with 3, and 6001 with 1000 cut to 999. The
    // others fail by a count of 0 or -1, a missing "num", a value that is no object, or an id
    // outside the tables.
    goods->initHoldGoods(props(R"({"2002": {"num": 3}, "2003": {"num": 0}, "6001": {"num": 1000},
                                  "9999": {"num": 5}, "4001": {"num": -1}, "6003": {}, "6002": "x",
                                  "abc": {"num": 1}})"));
    // A load notifies once, not once per good: eight entries move the counter from 1 to 2.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ids(K::EQUIPMENT), (std::vector<int>{2002}));
    EXPECT_TRUE(ids(K::SOUL).empty());     // not in the new object: not held
    EXPECT_TRUE(ids(K::FRAGMENT).empty()); // a count below 1 holds nothing
    EXPECT_EQ(ids(K::SUPPLY), (std::vector<int>{6001}));
    EXPECT_EQ(goods->getHoldBaseGoogNumById(2002), 3);
    EXPECT_EQ(goods->getHoldBaseGoogNumById(6001), 999);
    EXPECT_EQ(goods->getHoldBaseGoogById(2003), nullptr);
    // The record a screen kept from before is no longer the inventory's.
    EXPECT_EQ(goods->getHoldBaseGoogById(2001), nullptr);
    EXPECT_NE(goods->getHoldBaseGoogById(6001), nullptr);
    // The shared pointer keeps the replaced record alive, and the reload does not write to it, so
    // it still shows the 2 it was loaded with.
    EXPECT_EQ(oldSword->getHoldNumber(), 2);
    // The server named goods no table holds: skipped, with a line each.
    EXPECT_TRUE(logged("props names good 9999"));
    EXPECT_TRUE(logged("props names good abc"));

    // A reply without the held-goods object leaves everything as it was.
    goods->initHoldGoods(Json{{"status", 200}});
    goods->initHoldGoods(Json::array());
    EXPECT_EQ(goods->getHoldBaseGoogNumById(2002), 3);
    EXPECT_EQ(updates, 2);
    // An empty object means nothing is held.
    goods->initHoldGoods(props("{}"));
    // The five valid kinds give an empty list when nothing is held; 0 and 6 give null, so callers
    // with an unchecked kind must test the pointer.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_TRUE(goods->getHoldBaseGoodList(kind)->empty()) << kind;
    EXPECT_EQ(goods->getHoldBaseGoodList(0), nullptr);
    EXPECT_EQ(goods->getHoldBaseGoodList(6), nullptr);
}

TEST_F(Inventory, AddingCreatesOrGrowsTheHeldRecord) {
    goods->initHoldGoods(props(R"({"6001": {"num": 998}})"));
    // The load above has already notified once; resetting leaves only the adds to be counted.
    updates = 0;
    auto held = goods->getHoldBaseGoogById(6001);
    // Adding to a held good returns the same record, grown in place: 998 + 5 would be 1003 and
    // stops at 999.
    EXPECT_EQ(goods->addbaseGoodById(6001, 5), held);
    EXPECT_EQ(held->getHoldNumber(), 999);
    // Without a count one is added, and a good not held before enters the list of its kind.
    auto fresh = goods->addbaseGoodById(5002);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getHoldNumber(), 1);
    EXPECT_EQ(ids(K::SOUL), (std::vector<int>{5002}));
    EXPECT_EQ(goods->addbaseGoodById(4001, 1500)->getHoldNumber(), 999);
    // One notification for each of the three adds that succeeded: 6001, 5002 and 4001. The two
    // failing adds below, an unknown id and a count of 0, return null and leave the counter alone.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(goods->addbaseGoodById(9999, 1), nullptr);
    EXPECT_EQ(goods->addbaseGoodById(5002, 0), nullptr);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(goods->getHoldBaseGoogBySoulId(5002).size(), 1u);
    // The tables do hold 5001, but these lookups search held goods only.
    EXPECT_TRUE(goods->getHoldBaseGoogBySoulId(5001).empty());
    EXPECT_EQ(goods->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::EXP).size(), 1u);
    EXPECT_TRUE(goods->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::GOLD).empty());
    // The held record serves createBaseGoodById; a good not held comes fresh with count 0.
    EXPECT_EQ(goods->createBaseGoodById(5002), fresh);
    EXPECT_EQ(goods->createBaseGoodById(5001)->getHoldNumber(), 0);
    EXPECT_EQ(goods->createBaseGoodById(9999), nullptr);
    EXPECT_EQ(goods->getEquitmentById(2001)->getHoldNumber(), 0);
    EXPECT_EQ(goods->getEquitmentById(5001), nullptr); // not an equipment
}

TEST_F(Inventory, ReducingTakesFromTheHeldRecord) {
    struct Case {
        int held, take;
        int left; // 0: the record has left its list
    };
    // Taking more than is held ends at 0 rather than below: 3 - 5 removes the record. A take of 0
    // or -4 changes nothing, so a negative amount cannot be used to add.
    const Case cases[] = {{3, 3, 0}, {3, 2, 1}, {3, 5, 0}, {3, 0, 3}, {3, -4, 3}};
    for (const auto& c : cases) {
        goods->initHoldGoods(Json{{"props", {{"4001", {{"num", c.held}}}}}});
        goods->reduceHoldBaseGoogNumById(4001, c.take);
        EXPECT_EQ(goods->getHoldBaseGoogNumById(4001), c.left) << c.held << " - " << c.take;
        // Checked apart from the count, because the count lookup also gives 0 for a good that is
        // not held.
        EXPECT_EQ(goods->getHoldBaseGoogById(4001) == nullptr, c.left == 0) << c.held << " - " << c.take;
    }
    goods->initHoldGoods(props(R"({"4001": {"num": 2}, "4002": {"num": 1}})"));
    updates = 0;
    auto one = goods->getHoldBaseGoogById(4001);
    // Takes the shared record from 2 to 1, and the second call takes it to 0 and out of the list.
    // The pointer held here stays usable afterwards.
    goods->reduceHoldGoodOne(one);
    EXPECT_EQ(one->getHoldNumber(), 1);
    goods->reduceHoldGoodOne(one);
    EXPECT_EQ(goods->getHoldBaseGoogById(4001), nullptr);
    goods->reduceHoldGoodOne(one); // no longer held: nothing happens
    EXPECT_EQ(one->getHoldNumber(), 0);
    auto other = goods->getHoldBaseGoogById(4002);
    EXPECT_FALSE(goods->removeHoldGoodByNumberZero(other));
    // Setting the count does not take the record out of its list; the call below does, and it
    // refuses while the count is still 1.
    other->setHoldNumber(0);
    EXPECT_TRUE(goods->removeHoldGoodByNumberZero(other));
    EXPECT_TRUE(ids(K::FRAGMENT).empty());
    goods->initHoldGoods(props(R"({"6001": {"num": 2}})"));
    // Removes the record whatever its count; here 2 are still held.
    goods->removeHoldGoodByBasegood(goods->getHoldBaseGoogById(6001));
    EXPECT_TRUE(ids(K::SUPPLY).empty());
    // The single notification comes from the initHoldGoods call a few lines up, made after the
    // counter was reset.
    EXPECT_EQ(updates, 1); // reducing and removing leave the slot states to the screens
}

TEST_F(Inventory, RecipesListTheIngredientsThatAreSet) {
    struct Case {
        int id;
        // Parallel lists: counts[i] is how many of ids[i] the recipe takes. Unset ingredients are
        // skipped, so a position does not tell which slot of the recipe it came from.
        std::vector<int> ids, counts;
    };
    const Case cases[] = {
        {2002, {3001, 2001, 4001}, {1, 1, 2}}, // scroll, material 2, material 4
        {2003, {3002, 4002}, {1, 2}},          // scroll, fragment
        {2001, {}, {}},                        // drops: no recipe
        {3001, {4001}, {5}},
        {3002, {}, {}}, // a scroll without a fragment
    };
    for (const auto& c : cases) {
        auto r = ManagerGood::getEquitmentSynthesisIdAndNum(*goods->getGoodById(c.id));
        EXPECT_EQ(r.first, c.ids) << c.id;
        EXPECT_EQ(r.second, c.counts) << c.id;
    }
    // Unlike the combined recipe call, this one does not drop an unset ingredient: the missing
    // fragment comes back as id 0 with its count of 3.
    auto s = ManagerGood::getScrollSynthesisIdAndNum(*goods->getGoodById(3002));
    EXPECT_EQ(s.first, std::vector<int>{0});
    EXPECT_EQ(s.second, std::vector<int>{3});
}

TEST_F(Inventory, SortByGradeThenTotalHeldThenId) {
    // Grades 3, 5, 3; the two of grade 3 held 2 and 7 times.
    goods->initHoldGoods(props(R"({"2003": {"num": 2}, "2004": {"num": 1}, "2005": {"num": 7}})"));
    // A copy, so sorting it leaves the inventory in its loaded order, which the mode 0 check below
    // confirms.
    GoodList list = *goods->getHoldBaseGoodList(K::EQUIPMENT);
    goods->getGoodsSortList(list);
    std::vector<int> order;
    for (auto& g : list)
        order.push_back(g->getId());
    // Grade 5 puts 2004 first although only one is held; within grade 3, 2005 with 7 goes before
    // 2003 with 2.
    EXPECT_EQ(order, (std::vector<int>{2004, 2005, 2003}));
    // Mode 0 leaves the order; sorting a live list reorders the inventory.
    auto& live = *goods->getHoldBaseGoodList(K::EQUIPMENT);
    goods->getGoodsSortList(live, 0);
    EXPECT_EQ(ids(K::EQUIPMENT), (std::vector<int>{2003, 2004, 2005}));
    goods->getGoodsSortList(live);
    EXPECT_EQ(ids(K::EQUIPMENT), (std::vector<int>{2004, 2005, 2003}));
}

TEST_F(Inventory, SortIsAStrictWeakOrderingUnderTies) {
    // Equal grades and totals fall back to the id; records of one id tie completely.
    goods->initHoldGoods(props(R"({"2003": {"num": 3}, "2005": {"num": 3}, "3001": {"num": 3},
                                  "4001": {"num": 1}, "6003": {"num": 3}})"));
    // The last two are fresh records of ids that are also held, and their own count is 0. They
    // must still sort beside their held twins, so the total compared is the inventory's count for
    // the id. By its own count, the fresh 3001 would fall behind 4001, which has 1.
    std::vector<std::shared_ptr<BaseGood>> items = {goods->getHoldBaseGoogById(2003), goods->getHoldBaseGoogById(2005),
                                                    goods->getHoldBaseGoogById(3001), goods->getHoldBaseGoogById(4001),
                                                    goods->getHoldBaseGoogById(6003), goods->getGoodById(2005),
                                                    goods->getGoodById(3001)};
    // Leaves out the pointer, so either record of a tied pair may come first.
    auto key = [&](const std::shared_ptr<BaseGood>& g) { return std::make_tuple(g->getGrade(), g->getId()); };
    const std::vector<std::tuple<int, int>> expected = {{3, 2003}, {3, 2005}, {3, 2005}, {2, 3001},
                                                        {2, 3001}, {2, 6003}, {2, 4001}};
    std::vector<size_t> perm(items.size());
    std::iota(perm.begin(), perm.end(), 0);
    int runs = 0;
    // Seven items have 5040 orders; the run stops after 2000. next_permutation starts from the
    // sorted indices and goes through 720 orders per leading item, so the first three items each
    // take a turn in front.
    do {
        GoodList list;
        for (size_t i : perm)
            list.push_back(items[i]);
        goods->getGoodsSortList(list);
        std::vector<std::tuple<int, int>> got;
        for (auto& g : list)
            got.push_back(key(g));
        ASSERT_EQ(got, expected) << "permutation " << runs;
        ++runs;
    } while (std::next_permutation(perm.begin(), perm.end()) && runs < 2000);
}

TEST_F(Inventory, ClearStartsAfresh) {
    goods->initHoldGoods(props(R"({"2001": {"num": 2}})"));
    // From here the fixture's goods pointer must not be used, since the manager it pointed to has
    // been released. The check below asks getInstance for a new one.
    ManagerGood::clear();
    EXPECT_EQ(g_managergood, nullptr);
    EXPECT_EQ(ManagerGood::getInstance().getHoldBaseGoogNumById(2001), 0);
}
