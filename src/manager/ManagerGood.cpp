/*
 * Loads the five goods tables and keeps the player's held goods beside them. The constructor turns
 * table rows into BaseGood templates through getBaseGood; getGoodById hands out copies of these,
 * and a copy that gets a hold number and a place in t_hold_goods becomes a held stack.
 * initHoldGoods replaces the inventory from a reply, while addbaseGoodById and the reduce methods
 * change it afterwards. Held stacks are shared pointers, so a caller that was given one sees and
 * changes the inventory's own object.
 */
#include "manager/ManagerGood.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "engine/Log.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerGood> g_managergood;

namespace {
std::function<void()>& equitmentStateUpdater() {
    static std::function<void()> f;
    return f;
}

// A good id as the tables and the server write it: decimal text without sign or
// leading zeros. Anything else names no good.
std::optional<int> goodIdOfKey(std::string_view key) {
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int id = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The end check refuses text such as "12x", which from_chars would read as 12; a number too
    // large for int is reported in ec.
    if (ec != std::errc() || end != key.data() + key.size() || id < 0) return std::nullopt;
    return id;
}

// Indexed by kind - 1, so the order must follow the kinds that getBaseGood switches on.
constexpr int kTableOfKind[] = {g_enum_n_json_file_name_id::GOOD_EQUIPMENT, g_enum_n_json_file_name_id::GOOD_SCROLL,
                                g_enum_n_json_file_name_id::GOOD_FRAGMENT, g_enum_n_json_file_name_id::GOOD_SOUL,
                                g_enum_n_json_file_name_id::GOOD_SUPPLY};

// Takes a long long so that a held count plus an added one can be compared with the maximum before
// it would overflow an int.
int clampCount(long long n) {
    return n >= g_n_user_max_goods_countnum ? g_n_user_max_goods_countnum : int(n);
}
} // namespace

ManagerGood& ManagerGood::getInstance() {
    if (!g_managergood) g_managergood = std::make_unique<ManagerGood>();
    return *g_managergood;
}

void ManagerGood::clear() {
    g_managergood.reset();
}

void ManagerGood::setEquitmentStateUpdater(std::function<void()> update) {
    equitmentStateUpdater() = std::move(update);
}

void ManagerGood::runEquitmentStateUpdate() const {
    if (auto& f = equitmentStateUpdater()) f();
}

ManagerGood::ManagerGood() {
    for (int kind = 1; kind <= 5; ++kind) {
        const int table = kTableOfKind[kind - 1];
        const Json rows = getJsonData(table);
        if (!rows.is_object()) continue;
        for (auto& [key, row] : rows.items()) {
            auto id = goodIdOfKey(key);
            if (!id || !row.is_object()) {
                engine::logInfo("%s: good %s is not a row keyed by its id; left out",
                                std::string(getJsonFileName(table)).c_str(), key.c_str());
                continue;
            }
            // Lookups go by the member key while getId returns the row's own "id", so the two must
            // agree in the tables.
            t_tables[size_t(kind - 1)].emplace(*id, std::move(*getBaseGood(row, kind)));
        }
    }
}

// Fields common to all kinds are read first, then the switch adds the columns of one kind.
// Equipment takes its priority type from the table, scrolls and souls derive it from other
// columns, and fragments have it fixed. No hold number is set here.
std::shared_ptr<BaseGood> ManagerGood::getBaseGood(const engine::Json& row, int kind) {
    auto g = BaseGood::create();
    g->setId(initJsonField<int>(row, "id", 0));
    g->setName(initJsonField(row, "name", ""));
    g->setInfo(initJsonField(row, "info", ""));
    g->setRes(initJsonField(row, "res", ""));
    g->setGrade(initJsonField(row, "grade", ""));
    g->setType(kind);
    g->setSellPrice(initJsonField<int>(row, "sell_price", -1));
    switch (kind) {
    case g_enum_n_good_type::EQUIPMENT:
        g->setPriorityType(initJsonField<int>(row, "compound_priority", 0));
        g->setFragmentId(initJsonField<int>(row, "fragment", 0));
        g->setFragmentNum(initJsonField<int>(row, "f_num", 0));
        g->setScrollId(initJsonField<int>(row, "scroll", 0));
        g->setScrollNum(initJsonField<int>(row, "s_num", 0));
        g->setLevelLimit(initJsonField<int>(row, "level_limit", 0));
        g->setSynthesisPrice(initJsonField<int>(row, "compound_price", 0));
        for (int k = 1; k <= 9; ++k)
            g->setEquipmentAddValue(
                k, initJsonField<double>(row, g_enum_n_equipment_add_value::kColumns[size_t(k - 1)], 0));
        for (int m = 1; m <= 4; ++m)
            g->setMaterialData(m, initJsonField<int>(row, "material_" + std::to_string(m), 0),
                               initJsonField<int>(row, "num_" + std::to_string(m), 0));
        break;
    case g_enum_n_good_type::SCROLL:
        g->setFragmentId(initJsonField<int>(row, "fragment", 0));
        g->setFragmentNum(initJsonField<int>(row, "f_num", 0));
        g->setSynthesisPrice(initJsonField<int>(row, "compound_price", 0));
        // A scroll whose fragment id is 0 has nothing to be made from, so it points to drops
        // instead.
        g->setPriorityType(g->getFragmentId() != 0 ? g_enum_n_priority_type::SYNTHESIS : g_enum_n_priority_type::DROP);
        break;
    case g_enum_n_good_type::FRAGMENT:
        g->setPriorityType(g_enum_n_priority_type::DROP);
        break;
    case g_enum_n_good_type::SOUL: {
        const Json* guide = jsonMember(row, "guide");
        g->setDropInfo(initJsonData(guide, ""));
        g->setPriorityType(isNil(guide) ? g_enum_n_priority_type::DROP : g_enum_n_priority_type::TEXT);
        break;
    }
    case g_enum_n_good_type::SUPPLY:
        g->setSupplyTypeVlaue(initJsonField(row, "type", ""), initJsonField<double>(row, "value", 0));
        break;
    default:
        break;
    }
    return g;
}

// Searches from kind 5 down to 1, so an id found in two tables resolves to the higher kind. The
// result is a copy: setting a hold number on it leaves the table unchanged.
std::shared_ptr<BaseGood> ManagerGood::getGoodById(int id) const {
    for (int kind = 5; kind >= 1; --kind) {
        const auto& table = t_tables[size_t(kind - 1)];
        auto it = table.find(id);
        if (it != table.end()) return std::make_shared<BaseGood>(it->second);
    }
    return nullptr;
}

std::shared_ptr<BaseGood> ManagerGood::getGoodById(std::string_view id) const {
    auto n = goodIdOfKey(id);
    return n ? getGoodById(*n) : nullptr;
}

// A held good comes back as the inventory's own object, so changing it changes the inventory; one
// not held is a separate copy.
std::shared_ptr<BaseGood> ManagerGood::createBaseGoodById(int id) const {
    if (auto held = getHoldBaseGoogById(id)) return held;
    return getGoodById(id);
}

// Looks among equipment only, so a good of another kind with the same id cannot be returned, as it
// could by getGoodById.
std::shared_ptr<BaseGood> ManagerGood::getEquitmentById(int id) const {
    for (const auto& g : t_hold_goods[g_enum_n_good_type::EQUIPMENT - 1])
        if (g->getId() == id) return g;
    const auto& table = t_tables[g_enum_n_good_type::EQUIPMENT - 1];
    auto it = table.find(id);
    if (it == table.end()) return nullptr;
    return std::make_shared<BaseGood>(it->second);
}

void ManagerGood::initHoldGoods(const engine::Json& reply) {
    const Json* props = jsonMember(reply, "props");
    if (!props || !props->is_object()) {
        engine::logInfo("initHoldGoods: the reply has no held-goods object; the inventory is kept");
        return;
    }
    // From here the reply replaces the inventory: a good it does not name, or names with num 0, is
    // gone afterwards. Stacks handed out earlier live on with their holders but no longer belong
    // to the inventory.
    for (auto& list : t_hold_goods)
        list = GoodList();
    for (auto& [key, entry] : props->items()) {
        const int num = initJsonField<int>(entry, "num", 0);
        if (num <= 0) continue;
        std::shared_ptr<BaseGood> g = getGoodById(std::string_view(key));
        if (!g) {
            engine::logInfo("initHoldGoods: props names good %s, which no goods table holds; skipped", key.c_str());
            continue;
        }
        g->setHoldNumber(num);
        if (GoodList* list = listOf(*g)) list->push_back(std::move(g));
    }
    runEquitmentStateUpdate();
}

// Adds to the first stack with this id or starts a new one from the tables, and returns the
// inventory's own object. A count below 1 or an unknown id gives null, and the updater does not
// run.
std::shared_ptr<BaseGood> ManagerGood::addbaseGoodById(int id, int count) {
    if (count < 1) return nullptr;
    std::shared_ptr<BaseGood> g = getHoldBaseGoogById(id);
    if (g) {
        g->setHoldNumber(clampCount((long long)g->getHoldNumber() + count));
    } else {
        g = getGoodById(id);
        if (!g) {
            engine::logInfo("addbaseGoodById: no goods table holds good %d; nothing added", id);
            return nullptr;
        }
        g->setHoldNumber(count);
        if (GoodList* list = listOf(*g)) list->push_back(g);
    }
    runEquitmentStateUpdate();
    return g;
}

GoodList* ManagerGood::getHoldBaseGoodList(int kind) {
    if (kind < 1 || kind > 5) return nullptr;
    return &t_hold_goods[size_t(kind - 1)];
}

GoodList* ManagerGood::listOf(const BaseGood& good) {
    return getHoldBaseGoodList(good.getType());
}

std::shared_ptr<BaseGood> ManagerGood::getHoldBaseGoogById(int id) const {
    for (const auto& list : t_hold_goods)
        for (const auto& g : list)
            if (g->getId() == id) return g;
    return nullptr;
}

GoodList ManagerGood::getHoldBaseGoogListById(int id) const {
    GoodList out;
    for (const auto& list : t_hold_goods)
        for (const auto& g : list)
            if (g->getId() == id) out.push_back(g);
    return out;
}

int ManagerGood::getHoldBaseGoogNumById(int id) const {
    long long n = 0;
    for (const auto& list : t_hold_goods)
        for (const auto& g : list)
            if (g->getId() == id) n += g->getHoldNumber();
    return int(n);
}

GoodList ManagerGood::getHoldBaseGoogBySoulId(int id) const {
    GoodList out;
    for (const auto& g : t_hold_goods[g_enum_n_good_type::SOUL - 1])
        if (g->getId() == id) out.push_back(g);
    return out;
}

GoodList ManagerGood::getHoldBaseGoogBySupplyType(int supplyType) const {
    GoodList out;
    for (const auto& g : t_hold_goods[g_enum_n_good_type::SUPPLY - 1])
        if (g->getSupplyType() == supplyType) out.push_back(g);
    return out;
}

// Takes count across the stacks in turn: with stacks of 3 and 5 and a count of 4, the first is
// removed, 1 is left over, and the second ends at 4. A count above the total removes them all and
// the remainder is ignored.
void ManagerGood::reduceHoldBaseGoogNumById(int id, int count) {
    if (count <= 0) return;
    long long left = count;
    // The loop runs over a separate list, so removing a stack from the inventory does not disturb
    // it.
    for (const auto& g : getHoldBaseGoogListById(id)) {
        if (left >= g->getHoldNumber()) {
            left -= g->getHoldNumber();
            g->setHoldNumber(0);
            removeHoldGoodByBasegood(g);
        } else {
            g->setHoldNumber(g->getHoldNumber() - left);
            return;
        }
    }
}

void ManagerGood::reduceHoldGoodOne(const std::shared_ptr<BaseGood>& good) {
    if (!good || good->getHoldNumber() <= 0) return;
    good->setHoldNumber(good->getHoldNumber() - 1);
    removeHoldGoodByNumberZero(good);
}

bool ManagerGood::removeHoldGoodByNumberZero(const std::shared_ptr<BaseGood>& good) {
    if (!good || good->getHoldNumber() != 0) return false;
    removeHoldGoodByBasegood(good);
    return true;
}

void ManagerGood::removeHoldGoodByBasegood(const std::shared_ptr<BaseGood>& good) {
    if (!good) return;
    // Compares pointers, not ids: another stack of the same good stays, and passing a copy from
    // getGoodById removes nothing.
    if (GoodList* list = listOf(*good)) std::erase(*list, good);
}

// Gives two parallel lists, ids and amounts, in the order scroll, fragment, materials 1 to 4. Id 0
// marks an unused part and is left out: scroll 301 once, no fragment and material 12 twice give
// {301, 12} and {1, 2}.
GoodRecipe ManagerGood::getEquitmentSynthesisIdAndNum(const BaseGood& g) {
    GoodRecipe r;
    auto add = [&](int id, int n) {
        if (id == 0) return;
        r.first.push_back(id);
        r.second.push_back(n);
    };
    add(g.getScrollId(), g.getScrollNum());
    add(g.getFragmentId(), g.getFragmentNum());
    for (int m = 1; m <= 4; ++m)
        add(g.getMaterialDataId(m), g.getMaterialDataNumber(m));
    return r;
}

GoodRecipe ManagerGood::getScrollSynthesisIdAndNum(const BaseGood& g) {
    return {{g.getFragmentId()}, {g.getFragmentNum()}};
}

// Mode 0 keeps the order as it is; other modes all sort the same way.
void ManagerGood::getGoodsSortList(GoodList& list, int mode) const {
    if (mode == 0) return;
    // Totals are looked up once per id, so the comparison stays a fixed ordering
    // while the sort runs.
    std::unordered_map<int, int> totals;
    for (const auto& g : list)
        if (g && !totals.count(g->getId())) totals[g->getId()] = getHoldBaseGoogNumById(g->getId());
    // Negating grade and total puts higher values first, while the id rises. Two goods of grade 3,
    // id 10 with 5 held and id 4 with 8 held, get the keys (-3, -5, 10) and (-3, -8, 4), so id 4
    // comes first. Null entries get positive leading values and so go behind goods whose grade is
    // 0 or more.
    auto key = [&](const std::shared_ptr<BaseGood>& g) {
        return g ? std::make_tuple(-g->getGrade(), -totals[g->getId()], g->getId())
                 : std::make_tuple(1, 1, std::numeric_limits<int>::max());
    };
    std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}
