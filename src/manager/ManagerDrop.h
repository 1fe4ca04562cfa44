#pragma once
// The campaign's drop index: which goods each battle's boss can drop, and which
// battles drop a good. It serves display only (the battle lists, the goods' drop
// sources); what a battle really grants comes from the server's reply.
#include <map>
#include <memory>
#include <vector>

#include "base/BaseDrop.h"
#include "engine/Json.h"

using BaseDropList = std::vector<std::shared_ptr<const BaseDrop>>;

class ManagerDrop {
public:
    // The session's index, empty until initDrop fills it.
    static ManagerDrop& getInstance();
    static void clear();

    // bossesOnly: the campaign lists only what bosses drop; the activities list every monster.
    explicit ManagerDrop(bool bossesOnly = true) : b_bosses_only(bossesOnly) {}
    virtual ~ManagerDrop() = default;

    // Builds the index from per-battle monster lists (each a list of rows with
    // "battle", "monster_id", "is_boss" and goods in "prop_1" .. "prop_6"), in the
    // order given. A new call replaces what an earlier one built.
    void initDrop(const std::vector<engine::Json>& battleMonsterLists);

    // The records that list the good, by ascending battle id (build order within a battle).
    BaseDropList getBaseDropByGoodId(long long goodId) const;
    // The battle's records in build order.
    BaseDropList getBaseDropByBattleId(long long battleId) const;

    size_t size() const { return t_basedrop_by_drop_id.size(); }

private:
    bool b_bosses_only;
    // Drop numbers run 1, 2, 3, ... in build order.
    std::map<int, std::shared_ptr<const BaseDrop>> t_basedrop_by_drop_id;
    std::map<long long, std::vector<int>> t_basedrop_by_battle_id;
    std::map<long long, std::vector<int>> t_basedrop_by_good_id;

    BaseDropList recordsOf(const std::vector<int>& dropNumbers) const;
};

extern std::unique_ptr<ManagerDrop> g_managerdrop;
