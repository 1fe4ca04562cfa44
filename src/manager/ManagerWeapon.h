#pragma once
// The roster of the logged-in player's heroes: the heroes owned and the usable
// heroes not owned yet, the hero factory over the hero tables, the server's hero
// records applied in place, and the questions the hero screens, the bottom bar
// and the battle ask of the roster (counts, lists, sort orders, equipment-slot
// states, experience and star tables, skill texts). It sends nothing to the server.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/BaseGenerals.h"
#include "engine/Json.h"
#include "manager/HeroTables.h"
#include "engine/anim/SkeletonAnimation.h"

class BaseSkill;

using GeneralsPtr = std::shared_ptr<BaseGenerals>;
using GeneralsPtrList = std::vector<GeneralsPtr>;

// The orders of the hero screens' lists.
namespace g_enum_n_hero_sort_type {
enum : int { SUMMON_OK = 1, HOLD = 2, SUMMON_NO = 3 };
}

// A server record with level 0 means a hero at the top level.
inline constexpr int g_n_generals_top_level = 70;

class ManagerWeapon {
public:
    // The session's roster, created (tables read, both lists empty) on first use.
    // Creating it also hands the inventory the slot-state recomputation.
    static ManagerWeapon& getInstance();
    // Forgets it; the next getInstance reads the tables again.
    static void clear();

    // Run after every recomputation of all heroes' slot states: the bottom bar
    // refreshes its badges there. Survives clear(); nothing until installed.
    static void setBottomMenuFlusher(std::function<void()> flush);
    // Run when a hero is granted: the count of owned heroes may complete an
    // achievement. Survives clear(); nothing until installed.
    static void setAchievementUpdater(std::function<void()> update);

    // Takes the hero tables (decoded once for the process); both lists start empty.
    ManagerWeapon();
    ManagerWeapon(const ManagerWeapon&) = delete;
    ManagerWeapon& operator=(const ManagerWeapon&) = delete;

    // --- filling and growing the roster ---
    // From the login reply's "heros" (an object or an array of hero records):
    // every record applied as an owned hero, then every usable hero not owned
    // built into the not-owned list. A reply without "heros" leaves both empty.
    void iniWeaponPlayerList(const engine::Json& reply);
    // A new detached hero at level 1 from the tables; null (with a debug line
    // naming the first table that lacks it) when the tables cannot build it.
    GeneralsPtr createBaseGeneralsById(int heroId) const;
    // Applies a server hero record. With hold, to the owned hero of that id (built
    // and appended when there is none); otherwise to a new detached hero. Null for
    // an absent, empty or non-object record, or one whose hero cannot be built.
    // A record's level 0 is written back as the top level.
    GeneralsPtr updataGeneralsInfoByNetData(engine::Json& record, bool hold);
    // The same for a record that stays as it is.
    GeneralsPtr updataGeneralsInfoByNetData(const engine::Json& record, bool hold);
    GeneralsPtr createHoldGeneralsByNetData(const engine::Json& record) {
        return updataGeneralsInfoByNetData(record, true);
    }
    GeneralsPtr createGeneralsByNetData(const engine::Json& record) {
        return updataGeneralsInfoByNetData(record, false);
    }
    // Grants a hero: owned at level 1 with the table's star and its grade-1 stats,
    // out of the not-owned list, slot states computed. Null, and no change, for an
    // id the tables cannot build.
    GeneralsPtr addGeneralsInfoById(int heroId);
    // A detached hero for the tutorial's battle: grade-1 stats, skill 1 at level 1.
    GeneralsPtr addGeneralsInfoTempById(int heroId) const;
    // After a summon: out of the not-owned list, then the record applied as owned.
    GeneralsPtr createGeneralsByNoSummonId(int heroId, const engine::Json& record);
    // The six secondary stats from the hero's grade values at its current grade.
    void initGeneralsDataByBaseData(BaseGenerals& hero) const;

    // --- lookups ---
    // The hero's row of "AllHeros.json"; null when there is none.
    const engine::Json* getBaseWeaponById(int heroId) const;
    // The hero's rows of "HeroGradeTable.json" in file order.
    std::vector<const engine::Json*> getGeneralsEquitmentGradeInfoById(int heroId) const;
    // The owned hero with that id; null when it is not owned.
    GeneralsPtr getObjectWeaponWidthId(int heroId) const;
    bool isHoldHeroById(int heroId) const;
    // The table rows a hero is built from (what the factory reads).
    GeneralsConfigRows getGeneralsConfigRows(int heroId) const;
    // The hero ids of "AllHeros.json", in the table's order.
    std::vector<int> getAllHeroIds() const;

    // --- counts and lists ---
    int getHoldGeneralsNum() const { return int(t_hold_generals->size()); }
    int getAllGeneralsNum() const { return int(t_hold_generals->size() + t_no_hold_generals->size()); }
    int getHoldGeneralsMaxLevel() const;
    int getHoldGeneralsMaxSkillLevel() const;
    // Kind 0: the owned list itself (sorting it reorders the roster); kind 1..4:
    // a new list of the owned heroes of that weapon kind, in roster order; any
    // other kind: a new empty list.
    std::shared_ptr<GeneralsPtrList> getAllPlayerHeroList(int kind) const;
    // The same over the not-owned heroes.
    std::shared_ptr<GeneralsPtrList> getAllPlayerNoHeroList(int kind) const;
    // A new list of the owned heroes, in roster order, without the (first two)
    // heroes posted in the garrison.
    GeneralsPtrList getAllNoGuardHeroList() const;

    // --- sort orders ---
    // Sorts the list in place by HOLD or SUMMON_NO; any other order leaves it alone.
    void getHeroSortList(GeneralsPtrList& list, int order) const;
    // The comparison getHeroSortList sorts with, the held soul stones of the list's
    // heroes taken once (so it is a strict weak ordering while the sort runs);
    // null for an order that sorts nothing.
    std::function<bool(const GeneralsPtr&, const GeneralsPtr&)> getHeroSortOrder(const GeneralsPtrList& list,
                                                                                 int order) const;

    // --- improvement predicates; a null hero asks every owned (or, to summon,
    // every not-owned) hero, and one that passes suffices ---
    static bool isGeneralsEquitmentComplete(const BaseGenerals& hero);
    bool isHoldGeneralsCanEquipment(const BaseGenerals* hero = nullptr) const;
    bool isHoldGeneralsCanSynthesis(const BaseGenerals* hero = nullptr) const;
    bool isHoldGeneralsCanGradeUp(const BaseGenerals* hero = nullptr) const;
    bool isHoldGeneralsCanStarUp(const BaseGenerals* hero = nullptr) const;
    bool isGeneralsCanSummon(const BaseGenerals* hero = nullptr) const;
    // The held soul stones of the hero (summed over its held soul records).
    int getHoldSoulNum(const BaseGenerals& hero) const;

    // --- equipment-slot states ---
    // Recomputes the six slot states from the inventory at the hero's current grade.
    void updateEquitmentState(BaseGenerals& hero) const;
    // Every slot NOT_EQUIPMENT, then recomputed: after a grade-up.
    void resetEquitmentState(BaseGenerals& hero) const;
    // Every owned hero recomputed, then the bottom bar's badges refreshed.
    void updateAllGeneralsEquitmentState() const;
    // Whether k pieces of the good can be made from what is held now, through its
    // recipe and, for an ingredient that is itself made, that one's recipe.
    bool isEquipmentMakeable(int goodId, long long k) const;
    // The sum of the bonus kind (g_enum_n_equipment_add_value) of the pieces the
    // hero wears at its current grade.
    double getTotalEquipmentValue(int kind, const BaseGenerals& hero) const;

    // --- tables ---
    // The experience to rise from the level; 0 for a level the table lacks.
    long long getLevelMaxExp(int level) const;
    // The soul stones to rise from the star; 0 for a star the table lacks.
    int getStarMaxSoul(int star) const;
    // The gold of upgrading the skill of slot 1..4 from its current level; 0 when
    // the table has no such row.
    int getUpSkillGoldByBaseskill(int slot, const BaseSkill& skill) const;
    // The skill's first description (the second for which 1) with A1 .. C2 filled
    // by its packages' values at the level.
    std::string getBaseskillLevelInfoByBaseskill(int level, const BaseSkill& skill, int which) const;
    // (experience within the level, level) of a total experience.
    std::pair<long long, int> getTotalExpConvertToCurExp(long long total) const;
    long long getCurExpConvertToTotalExp(const BaseGenerals& hero) const;
    long long getCurExpConvertToTotalExp2(long long exp, int level) const;
    int getLevelRowCount() const { return int(t_level_up.size()); }

    // A new skeleton animation of the hero's skin, scale 1, time scale 1, not placed.
    static engine::SkeletonAnimationPtr createWeaponWidthArmature(const BaseGenerals& hero);

private:
    GeneralsPtr applyNetData(const engine::Json& record, bool hold, engine::Json* writeBack);
    bool isMakeable(int goodId, long long k, std::unordered_set<int>& path) const;
    template <class Pred> bool anyHeld(const BaseGenerals* hero, Pred pred) const;
    std::shared_ptr<GeneralsPtrList> byKind(const GeneralsPtrList& list, int kind) const;
    void removeFromNoHold(int heroId);

    // The hero tables, decoded once for the process and shared by every roster made from them.
    std::shared_ptr<const HeroTables> tables_;
    const engine::Json& t_all_heros;   // object by hero id text
    const engine::Json& t_hero_protos; // object by armature
    const std::vector<engine::Json>& t_level_up;
    const std::vector<engine::Json>& t_star_up;
    // "SkillLevelUpTable.json" grouped by skill slot 1..4.
    const std::array<std::vector<engine::Json>, 4>& t_skill_level_up;

    std::shared_ptr<GeneralsPtrList> t_hold_generals = std::make_shared<GeneralsPtrList>();
    std::shared_ptr<GeneralsPtrList> t_no_hold_generals = std::make_shared<GeneralsPtrList>();
};

extern std::unique_ptr<ManagerWeapon> g_managerweapon;
