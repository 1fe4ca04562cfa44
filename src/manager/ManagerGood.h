#pragma once
// The player's inventory: the held goods as one list per kind, rebuilt whole from
// the server's held-goods object and changed in place by rewards, purchases and
// uses. It also builds good records from the five goods tables, read once when
// the manager is created. It sends nothing to the server.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/BaseGood.h"
#include "engine/Json.h"

using GoodList = std::vector<std::shared_ptr<BaseGood>>;
// A recipe as two parallel lists: ingredient ids and their counts.
using GoodRecipe = std::pair<std::vector<int>, std::vector<int>>;

class ManagerGood {
public:
    // The session's inventory, created (tables read, nothing held) on first use.
    static ManagerGood& getInstance();
    // Forgets it; the next getInstance starts afresh.
    static void clear();
    // The heroes' equipment-slot states depend on what is held: the hero roster
    // installs its recomputation here, and the inventory runs it after every rebuild
    // and every addition. Survives clear().
    static void setEquitmentStateUpdater(std::function<void()> update);

    ManagerGood();

    // Replaces the whole inventory from the reply's "props" (good id text -> {"num"}):
    // a member with a count above 0 is held (999 at most); an id no table holds is
    // skipped with a log line. A reply without a "props" object changes nothing.
    void initHoldGoods(const engine::Json& reply);

    // A new record built from the tables, held count 0; null for an id no table
    // holds. Of several tables holding the id, the later in kind order wins.
    std::shared_ptr<BaseGood> getGoodById(int id) const;
    // The same for an id written as decimal text (as replies and tables key goods).
    std::shared_ptr<BaseGood> getGoodById(std::string_view id) const;
    // A new record from one table row of a kind.
    static std::shared_ptr<BaseGood> getBaseGood(const engine::Json& row, int kind);
    // The held record of the id, else getGoodById.
    std::shared_ptr<BaseGood> createBaseGoodById(int id) const;
    // The held equipment record of the id, else a new one from "AllEquipments.json";
    // null when that table lacks the id.
    std::shared_ptr<BaseGood> getEquitmentById(int id) const;
    // Adds count to the held record (999 at most), or holds a new record with that
    // count in its kind's list; then the slot states are recomputed. Null (and no
    // change) for an unknown id or a count below 1.
    std::shared_ptr<BaseGood> addbaseGoodById(int id, int count = 1);

    // The live held list of a kind 1..5; null for any other kind.
    GoodList* getHoldBaseGoodList(int kind);
    // Kind 0: the five kind lists, in kind order.
    std::array<GoodList, 5>& getHoldBaseGoodLists() { return t_hold_goods; }
    std::shared_ptr<BaseGood> getHoldBaseGoogById(int id) const;
    GoodList getHoldBaseGoogListById(int id) const;
    int getHoldBaseGoogNumById(int id) const;
    GoodList getHoldBaseGoogBySoulId(int id) const;
    GoodList getHoldBaseGoogBySupplyType(int supplyType) const;

    // Takes count away from the held records of the id, in list order, dropping each
    // record it empties; what is left over once they are all gone is dropped.
    // Reducing does not recompute the slot states: the screens that use goods do.
    void reduceHoldBaseGoogNumById(int id, int count);
    // Held count minus one; the record leaves its list at 0.
    void reduceHoldGoodOne(const std::shared_ptr<BaseGood>& good);
    // Drops the record from its list when its count is 0; whether it was.
    bool removeHoldGoodByNumberZero(const std::shared_ptr<BaseGood>& good);
    // Drops that very record from its kind's list.
    void removeHoldGoodByBasegood(const std::shared_ptr<BaseGood>& good);

    // Scroll, fragment, then materials 1..4, each only when its id is not 0.
    static GoodRecipe getEquitmentSynthesisIdAndNum(const BaseGood& good);
    // A scroll's fragment and count, always one pair.
    static GoodRecipe getScrollSynthesisIdAndNum(const BaseGood& good);
    // Mode 0: nothing. Otherwise sorts in place: higher grade first, then the larger
    // total held count of the id, then the lower id.
    void getGoodsSortList(GoodList& list, int mode = 1) const;

private:
    void runEquitmentStateUpdate() const;
    GoodList* listOf(const BaseGood& good);

    // Prototypes by id, one map per kind.
    std::array<std::unordered_map<int, BaseGood>, 5> t_tables;
    std::array<GoodList, 5> t_hold_goods;
};

extern std::unique_ptr<ManagerGood> g_managergood;
