/*
 * Turns per-battle monster lists into numbered drop records and finds them again by good or by
 * battle. initDrop stores a record once under its number and puts only that number into the two
 * lookup maps; both queries pass the numbers to recordsOf to get the records back. Until initDrop
 * has run, both return empty lists.
 */
#include "manager/ManagerDrop.h"

#include <algorithm>
#include <string>

#include "util/ValueFunctions.h"

std::unique_ptr<ManagerDrop> g_managerdrop;

ManagerDrop& ManagerDrop::getInstance() {
    if (!g_managerdrop) g_managerdrop = std::make_unique<ManagerDrop>();
    return *g_managerdrop;
}

void ManagerDrop::clear() {
    g_managerdrop.reset();
}

void ManagerDrop::initDrop(const std::vector<Json>& battleMonsterLists) {
    // Numbering restarts at 1 and emplace does not replace an existing key, so records left from
    // an earlier build would shadow the new ones.
    t_basedrop_by_drop_id.clear();
    t_basedrop_by_battle_id.clear();
    t_basedrop_by_good_id.clear();
    int dropNumber = 1;
    for (const Json& list : battleMonsterLists) {
        if (!list.is_array()) continue;
        for (const Json& row : list) {
            if (b_bosses_only && initJsonField<int>(row, "is_boss", 0) != 1) continue;
            auto drop = BaseDrop::create();
            drop->setBattleId(initJsonField<long long>(row, "battle", 0));
            drop->setMonsterId(initJsonField<long long>(row, "monster_id", 0));
            for (int i = 1; i <= 6; ++i) {
                const Json* good = jsonMember(row, "prop_" + std::to_string(i));
                if (isNil(good)) continue;
                const long long id = initJsonData<long long>(good, 0);
                if (id == 0) continue;
                drop->addDropGoodId(id);
                t_basedrop_by_good_id[id].push_back(dropNumber);
            }
            // The battle id is read before the record is moved into the map. A row without any
            // goods still gets a number and is found by its battle.
            t_basedrop_by_battle_id[drop->getBattleId()].push_back(dropNumber);
            t_basedrop_by_drop_id.emplace(dropNumber, std::move(drop));
            ++dropNumber;
        }
    }
}

BaseDropList ManagerDrop::recordsOf(const std::vector<int>& dropNumbers) const {
    BaseDropList out;
    out.reserve(dropNumbers.size());
    for (int n : dropNumbers) {
        auto it = t_basedrop_by_drop_id.find(n);
        if (it != t_basedrop_by_drop_id.end()) out.push_back(it->second);
    }
    return out;
}

BaseDropList ManagerDrop::getBaseDropByGoodId(long long goodId) const {
    auto it = t_basedrop_by_good_id.find(goodId);
    if (it == t_basedrop_by_good_id.end()) return {};
    BaseDropList out = recordsOf(it->second);
    // If drops 1, 2, 3 belong to battles 20, 10, 20, the result is 2, 1, 3; the stable sort keeps
    // 1 before 3.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->getBattleId() < b->getBattleId(); });
    return out;
}

BaseDropList ManagerDrop::getBaseDropByBattleId(long long battleId) const {
    auto it = t_basedrop_by_battle_id.find(battleId);
    return it == t_basedrop_by_battle_id.end() ? BaseDropList{} : recordsOf(it->second);
}
