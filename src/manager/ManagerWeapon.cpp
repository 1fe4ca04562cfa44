/*
 * Keeps the heroes a player owns and the ones still to be summoned as two lists, built from shared
 * hero tables and server records. A hero comes from the factory, takes its base stats from the
 * grade table and, for a server record, has the record's numbers laid over them. Grants and
 * summons then move a hero from the second list to the first. Slot states are worked out from the
 * inventory, so they have to be refreshed when goods change, which an inventory hook does. The
 * predicates and sort orders read those states and the stone counts without changing a hero.
 */
#include "manager/ManagerWeapon.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "ResPath.h"
#include "base/BaseGood.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Log.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "util/ValueFunctions.h"

// Null until the first getInstance and again after clear, which is why the inventory hook tests it
// before use.
std::unique_ptr<ManagerWeapon> g_managerweapon;

namespace {
namespace St = g_enum_n_weapon_equipment_state;
namespace Pv = g_enum_generals_grade_property_value;

// The callback lives in a function-local static, not in the manager, so it survives clear() and
// serves the next login's instance too. It starts empty, and an empty std::function throws when
// called, so users test it first.
std::function<void()>& bottomMenuFlusher() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& achievementUpdater() {
    static std::function<void()> f;
    return f;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again: "A1" by "A15" ends after one pass. The pattern must not be empty, since an empty
// one matches everywhere and the loop would not end.
void replaceAll(std::string& s, const std::string& what, const std::string& by) {
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + by.size()))
        s.replace(pos, what.size(), by);
}

// The secondary stats a server record may carry, with the setter each one feeds.
struct NetStat {
    const char* key;
    void (BaseGenerals::*set)(double);
};
// applyNetData walks this table after the grade values are set. A further secondary stat needs
// just a row here, provided its setter takes a double.
constexpr NetStat kSecondaryStats[] = {
    {"defense_sustain", &BaseGenerals::setDefenseSustain}, {"attack_speed", &BaseGenerals::setAttackSpeed},
    {"health_recover", &BaseGenerals::setHpRecovery},      {"luck", &BaseGenerals::setLuck},
    {"magic_recover", &BaseGenerals::setEnergyRecovery},   {"violence", &BaseGenerals::setCrit},
};
} // namespace

// The hook is installed with each new instance. It looks the manager up through the global instead
// of capturing it, so an inventory change after clear() finds null and does nothing rather than
// touching a destroyed object.
ManagerWeapon& ManagerWeapon::getInstance() {
    if (!g_managerweapon) {
        g_managerweapon = std::make_unique<ManagerWeapon>();
        ManagerGood::setEquitmentStateUpdater([] {
            if (g_managerweapon) g_managerweapon->updateAllGeneralsEquitmentState();
        });
    }
    return *g_managerweapon;
}

// References obtained from getInstance dangle after this; fetch the manager again instead of
// storing it across logins.
void ManagerWeapon::clear() {
    g_managerweapon.reset();
}

void ManagerWeapon::setBottomMenuFlusher(std::function<void()> flush) {
    bottomMenuFlusher() = std::move(flush);
}

void ManagerWeapon::setAchievementUpdater(std::function<void()> update) {
    achievementUpdater() = std::move(update);
}

// The other members are initialised through tables_, and C++ initialises members in declaration
// order, so tables_ must stay declared before them in the class.
ManagerWeapon::ManagerWeapon()
    : tables_(HeroTables::current()), t_all_heros(tables_->t_all_heros), t_hero_protos(tables_->t_hero_protos),
      t_level_up(tables_->t_level_up), t_star_up(tables_->t_star_up), t_skill_level_up(tables_->t_skill_level_up) {}

// --- lookups ---

const Json* ManagerWeapon::getBaseWeaponById(int heroId) const {
    // Rows are keyed by the id as text, hero 12 under "12". A row that is not an object counts as
    // missing, so callers can read its fields without a further check.
    const Json* row = jsonMember(t_all_heros, std::to_string(heroId));
    return row && row->is_object() ? row : nullptr;
}

std::vector<const Json*> ManagerWeapon::getGeneralsEquitmentGradeInfoById(int heroId) const {
    // An unknown hero gives an empty vector. The vector is a copy, but the rows it points to are
    // the shared ones.
    auto it = tables_->gradeByHero.find(heroId);
    return it == tables_->gradeByHero.end() ? std::vector<const Json*>{} : it->second;
}

GeneralsConfigRows ManagerWeapon::getGeneralsConfigRows(int heroId) const {
    return tables_->configRows(heroId);
}

// Ids come from the "id" field, not from the key. getBaseWeaponById looks up by key, so both must
// agree for a hero to be found again.
std::vector<int> ManagerWeapon::getAllHeroIds() const {
    std::vector<int> ids;
    if (!t_all_heros.is_object()) return ids;
    for (auto& [key, row] : t_all_heros.items())
        if (row.is_object()) ids.push_back(initJsonField<int>(row, "id", 0));
    return ids;
}

GeneralsPtr ManagerWeapon::getObjectWeaponWidthId(int heroId) const {
    for (const auto& h : *t_hold_generals)
        if (h && h->getId() == heroId) return h;
    return nullptr;
}

bool ManagerWeapon::isHoldHeroById(int heroId) const {
    return getObjectWeaponWidthId(heroId) != nullptr;
}

// --- the factory ---

GeneralsPtr ManagerWeapon::createBaseGeneralsById(int heroId) const {
    return tables_->createHero(heroId);
}

// Covers the six secondary stats; health, attack and defense are set by the callers. A position
// without a value leaves the hero's present stat alone instead of zeroing it.
void ManagerWeapon::initGeneralsDataByBaseData(BaseGenerals& hero) const {
    auto set = [&hero](int position, void (BaseGenerals::*setter)(double)) {
        if (auto v = hero.getGradePropertyValue(position)) (hero.*setter)(*v);
    };
    set(Pv::VIOLENCE, &BaseGenerals::setCrit);
    set(Pv::HEALTH_RECOVER, &BaseGenerals::setHpRecovery);
    set(Pv::MAGIC_RECOVER, &BaseGenerals::setEnergyRecovery);
    set(Pv::ATTACK_SPEED, &BaseGenerals::setAttackSpeed);
    set(Pv::LUCK, &BaseGenerals::setLuck);
    set(Pv::DEFENSE_SUTAIN, &BaseGenerals::setDefenseSustain);
}

// --- server records ---

GeneralsPtr ManagerWeapon::updataGeneralsInfoByNetData(Json& record, bool hold) {
    // The record is passed twice, once to read and once as the place to write a corrected level,
    // so the caller's copy agrees with the hero. The const overload passes null and leaves its
    // record as it was.
    return applyNetData(record, hold, &record);
}

GeneralsPtr ManagerWeapon::updataGeneralsInfoByNetData(const Json& record, bool hold) {
    return applyNetData(record, hold, nullptr);
}

// With hold, an owned hero is updated in place and an unknown one is built and added to the
// roster. Without hold, a new hero is built on each call and the roster stays untouched. Null
// means the record was empty, not an object, or named a hero that cannot be built.
GeneralsPtr ManagerWeapon::applyNetData(const Json& record, bool hold, Json* writeBack) {
    if (!record.is_object() || record.empty()) return nullptr;
    const int id = initJsonField<int>(record, "heroid", 0);
    GeneralsPtr hero = hold ? getObjectWeaponWidthId(id) : nullptr;
    if (!hero) {
        hero = createBaseGeneralsById(id);
        if (!hero) {
            // The client's tables cannot show this hero: it stays out of the roster
            // rather than standing there half-built.
            engine::logInfo("a server hero record names hero %d, which the hero tables cannot build; left out", id);
            return nullptr;
        }
        if (hold) t_hold_generals->push_back(hero);
    }

    hero->setId(id);
    if (const Json* grade = jsonMember(record, "grade"); grade && grade->is_string())
        hero->setRankType(grade->get_ref<const std::string&>());
    // The defaults are the hero's own values, so a partial record changes just the fields it
    // carries.
    hero->setStarCurrent(initJsonField<int>(record, "star", hero->getStarCurrent()));
    int level = initJsonField<int>(record, "level", hero->getLevelCurrent());
    // A level of 0 stands for the top level. It is replaced before use because getLevelMaxExp(0)
    // would give 0 as the experience limit.
    if (level == 0) {
        level = g_n_generals_top_level;
        if (writeBack) (*writeBack)["level"] = level;
    }
    hero->setLevelCurrent(level);
    hero->setExperienceCurrent(initJsonField<long long>(record, "exp", hero->getExperienceCurrent()));
    hero->setExperiencelMax(getLevelMaxExp(level));
    hero->setHp(initJsonField<double>(record, "hp", hero->getHp()));
    hero->setAttack(initJsonField<double>(record, "ap", hero->getAttack()));
    hero->setDefense(initJsonField<double>(record, "dp", hero->getDefense()));

    // Table values go first and the record's numbers over them; the other way round the table
    // would wipe out what the server sent. A stat missing from the record therefore falls back to
    // its table value, not to the one held before.
    initGeneralsDataByBaseData(*hero);
    for (const NetStat& s : kSecondaryStats)
        if (const Json* v = jsonMember(record, s.key); v && v->is_number()) ((*hero).*s.set)(v->get<double>());

    // This loop can mark a slot as equipped but does not clear one: a zero or absent field leaves
    // the state standing. Taking the mark away is the job of resetEquitmentState, and the other
    // states come from updateEquitmentState.
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot)
        if (initJsonField<double>(record, "equipment_" + std::to_string(slot), 0) != 0)
            hero->setEquipmentState(slot, St::ALREADY_EQUIPMENT);

    // Unlike star or level, a skill absent from the record goes to level 0 rather than keeping its
    // level.
    for (int slot = 1; slot <= g_n_max_skill_length; ++slot)
        if (auto skill = hero->getBaseSkillByIndex(slot))
            skill->setLevel(initJsonField<int>(record, "skill_" + std::to_string(slot), 0));
    return hero;
}

// Call it once per instance, as the unowned heroes are appended without looking for duplicates. A
// nil "heros" returns before either list is filled; a value of another wrong type is logged and
// leaves the unowned list to be built.
void ManagerWeapon::iniWeaponPlayerList(const Json& reply) {
    const Json* heros = jsonMember(reply, "heros");
    if (isNil(heros)) return;
    if (heros->is_object() || heros->is_array()) {
        for (const Json& record : *heros)
            updataGeneralsInfoByNetData(record, true);
    } else {
        engine::logInfo("the login reply's heros is a %s, not a list of hero records; no hero owned",
                        heros->type_name());
    }
    // This has to follow the roster loop, because the ownership test decides who is left out. Rows
    // whose "isok" is not 1 are skipped.
    for (int id : getAllHeroIds()) {
        const Json* row = getBaseWeaponById(id);
        if (!row || initJsonField<int>(*row, "isok", 0) != 1 || isHoldHeroById(id)) continue;
        if (auto hero = createBaseGeneralsById(id)) t_no_hold_generals->push_back(hero);
    }
}

// Null entries are swept out along with the hero, and a hero that is not listed is no error.
void ManagerWeapon::removeFromNoHold(int heroId) {
    std::erase_if(*t_no_hold_generals, [heroId](const GeneralsPtr& h) { return !h || h->getId() == heroId; });
}

// The hero is built before either list changes, so a failed grant leaves both as they were. A hero
// already owned is returned unchanged, which makes a repeated grant harmless to its level and
// equipment.
GeneralsPtr ManagerWeapon::addGeneralsInfoById(int heroId) {
    const Json* row = getBaseWeaponById(heroId);
    if (!row) {
        engine::debugLog("缺少武将id%d", heroId);
        return nullptr;
    }
    if (auto owned = getObjectWeaponWidthId(heroId)) {
        // A hero stands once in the roster; granting it again changes nothing.
        engine::logInfo("hero %d is granted again while owned; the roster keeps the one it has", heroId);
        return owned;
    }
    auto hero = createBaseGeneralsById(heroId);
    if (!hero) {
        engine::logInfo("hero %d is granted but the hero tables cannot build it; nothing added", heroId);
        return nullptr;
    }
    t_hold_generals->push_back(hero);
    removeFromNoHold(heroId);
    // No server record exists for a grant, so the starting values come from the tables: the level
    // 1 experience limit, the row's star, and the grade's health, attack and defense, with 0 where
    // the grade has none.
    hero->setExperiencelMax(getLevelMaxExp(1));
    hero->setStarCurrent(initJsonField<int>(*row, "star", 1));
    hero->setHp(hero->getGradePropertyValue(Pv::HP).value_or(0));
    hero->setAttack(hero->getGradePropertyValue(Pv::AP).value_or(0));
    hero->setDefense(hero->getGradePropertyValue(Pv::DP).value_or(0));
    initGeneralsDataByBaseData(*hero);
    updateEquitmentState(*hero);
    // Runs last, so the callback already finds the new hero in the roster with its slot states
    // worked out.
    if (auto& update = achievementUpdater()) update();
    return hero;
}

// The hero enters neither list and its slot states are not computed, so rosters, counts and badges
// do not see it. Its first skill is raised to level 1.
GeneralsPtr ManagerWeapon::addGeneralsInfoTempById(int heroId) const {
    auto hero = createBaseGeneralsById(heroId);
    if (!hero) {
        engine::logInfo("the tutorial asks for hero %d, which the hero tables cannot build", heroId);
        return nullptr;
    }
    hero->setExperiencelMax(getLevelMaxExp(1));
    hero->setHp(hero->getGradePropertyValue(Pv::HP).value_or(0));
    hero->setAttack(hero->getGradePropertyValue(Pv::AP).value_or(0));
    hero->setDefense(hero->getGradePropertyValue(Pv::DP).value_or(0));
    initGeneralsDataByBaseData(*hero);
    if (auto skill = hero->getBaseSkillByIndex(1)) skill->setLevel(1);
    return hero;
}

// heroId just picks the entry to drop from the unowned list; the hero added is the one named by
// the record's "heroid", so the two must match.
GeneralsPtr ManagerWeapon::createGeneralsByNoSummonId(int heroId, const Json& record) {
    removeFromNoHold(heroId);
    return updataGeneralsInfoByNetData(record, true);
}

// --- counts and lists ---

int ManagerWeapon::getHoldGeneralsMaxLevel() const {
    // An empty roster gives 0.
    int best = 0;
    for (const auto& h : *t_hold_generals)
        if (h) best = std::max(best, h->getLevelCurrent());
    return best;
}

int ManagerWeapon::getHoldGeneralsMaxSkillLevel() const {
    int best = 0;
    // The null test sits in the inner loop's condition, so a null hero ends that loop before its
    // skills are read.
    for (const auto& h : *t_hold_generals)
        for (int slot = 1; h && slot <= g_n_max_skill_length; ++slot)
            if (auto s = h->getBaseSkillByIndex(slot)) best = std::max(best, s->getLevel());
    return best;
}

std::shared_ptr<GeneralsPtrList> ManagerWeapon::byKind(const GeneralsPtrList& list, int kind) const {
    auto out = std::make_shared<GeneralsPtrList>();
    for (const auto& h : list)
        if (h && h->getType() == kind) out->push_back(h);
    return out;
}

// Kind 0 hands out the live roster itself: sorting or editing it changes the manager's list, and
// later grants show up in it. Another kind gives a fresh list, which goes stale when the roster
// changes.
std::shared_ptr<GeneralsPtrList> ManagerWeapon::getAllPlayerHeroList(int kind) const {
    return kind == 0 ? t_hold_generals : byKind(*t_hold_generals, kind);
}

// The same split as for owned heroes: kind 0 is the live list, another kind a filtered copy.
std::shared_ptr<GeneralsPtrList> ManagerWeapon::getAllPlayerNoHeroList(int kind) const {
    return kind == 0 ? t_no_hold_generals : byKind(*t_no_hold_generals, kind);
}

GeneralsPtrList ManagerWeapon::getAllNoGuardHeroList() const {
    std::vector<int> guards;
    if (g_managerfinghtconfig) guards = g_managerfinghtconfig->getGeneralsData();
    // The first two configured ids count as guards. The size is tested first because resize would
    // pad a shorter list with id 0.
    if (guards.size() > 2) guards.resize(2);
    GeneralsPtrList out;
    for (const auto& h : *t_hold_generals)
        if (h && std::find(guards.begin(), guards.end(), h->getId()) == guards.end()) out.push_back(h);
    return out;
}

// --- sort orders ---

std::function<bool(const GeneralsPtr&, const GeneralsPtr&)> ManagerWeapon::getHeroSortOrder(const GeneralsPtrList& list,
                                                                                            int order) const {
    // Keys compared as tuples, so each order is a strict weak ordering by
    // construction. A null entry goes last.
    using Key = std::tuple<int, double, double, int>;
    namespace O = g_enum_n_hero_sort_type;
    // Negated keys turn ascending comparison into highest first. Level 30 precedes level 20; at
    // equal level, attack 500 precedes 400; then the larger id wins.
    if (order == O::HOLD) {
        return [](const GeneralsPtr& a, const GeneralsPtr& b) {
            auto key = [](const GeneralsPtr& h) {
                return h ? Key(0, -h->getLevelCurrent(), -h->getAttack(), -h->getId()) : Key(1, 0, 0, 0);
            };
            return key(a) < key(b);
        };
    }
    // Stones are counted once here, since a sort calls the comparison many times and each count
    // walks the inventory. The map is shared so that copies of the function stay cheap. It is
    // keyed by pointer, so a hero outside the given list would count as holding 0.
    if (order == O::SUMMON_NO) {
        auto souls = std::make_shared<std::unordered_map<const BaseGenerals*, int>>();
        for (const auto& h : list)
            if (h) souls->emplace(h.get(), getHoldSoulNum(*h));
        return [souls](const GeneralsPtr& a, const GeneralsPtr& b) {
            auto key = [&souls](const GeneralsPtr& h) {
                if (!h) return Key(2, 0, 0, 0);
                auto it = souls->find(h.get());
                const int held = it == souls->end() ? 0 : it->second;
                // Summonable heroes first, by attack alone; the rest by held stones, then id.
                if (held >= h->getCallSoulNum()) return Key(0, -h->getAttack(), 0, 0);
                return Key(1, -held, -h->getId(), 0);
            };
            return key(a) < key(b);
        };
    }
    // An unknown order yields an empty function, which getHeroSortList takes as leave the list as
    // it is.
    return nullptr;
}

void ManagerWeapon::getHeroSortList(GeneralsPtrList& list, int order) const {
    if (auto before = getHeroSortOrder(list, order)) std::sort(list.begin(), list.end(), before);
}

// --- predicates ---

bool ManagerWeapon::isGeneralsEquitmentComplete(const BaseGenerals& hero) {
    // A slot that needs no piece counts as filled, so a hero whose slots are all empty in that
    // sense is complete.
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot) {
        const int s = hero.getEquipmentState(slot);
        if (s != St::ALREADY_EQUIPMENT && s != St::EMPTY_EQUIPMENT) return false;
    }
    return true;
}

// A given hero is judged alone, without checking that it is owned; null asks whether one hero in
// the roster qualifies.
template <class Pred> bool ManagerWeapon::anyHeld(const BaseGenerals* hero, Pred pred) const {
    if (hero) return pred(*hero);
    return std::any_of(t_hold_generals->begin(), t_hold_generals->end(),
                       [&](const GeneralsPtr& h) { return h && pred(*h); });
}

namespace {
bool anySlotIn(const BaseGenerals& h, int state) {
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot)
        if (h.getEquipmentState(slot) == state) return true;
    return false;
}
} // namespace

// Reads the stored states, so the answer is as fresh as the last updateEquitmentState. The same
// holds for the synthesis and grade-up questions.
bool ManagerWeapon::isHoldGeneralsCanEquipment(const BaseGenerals* hero) const {
    return anyHeld(hero, [](const BaseGenerals& h) { return anySlotIn(h, St::CAN_EQUIPMENT); });
}

bool ManagerWeapon::isHoldGeneralsCanSynthesis(const BaseGenerals* hero) const {
    return anyHeld(hero, [](const BaseGenerals& h) { return anySlotIn(h, St::SYNTHESIS); });
}

bool ManagerWeapon::isHoldGeneralsCanGradeUp(const BaseGenerals* hero) const {
    return anyHeld(hero, [](const BaseGenerals& h) {
        return h.getRankType() < g_generals_equipment_grade_max_num && isGeneralsEquitmentComplete(h);
    });
}

bool ManagerWeapon::isHoldGeneralsCanStarUp(const BaseGenerals* hero) const {
    return anyHeld(hero, [this](const BaseGenerals& h) {
        // The star limit is tested first because getStarMaxSoul gives 0 past the end of its table,
        // and a count of 0 stones would meet that.
        return h.getStarCurrent() < g_generals_star_max_num && getHoldSoulNum(h) >= getStarMaxSoul(h.getStarCurrent());
    });
}

bool ManagerWeapon::isGeneralsCanSummon(const BaseGenerals* hero) const {
    // A named hero must also be unowned. The list needs no such test, as heroes leave it when they
    // are granted or summoned.
    auto summonable = [this](const BaseGenerals& h) { return getHoldSoulNum(h) >= h.getCallSoulNum(); };
    if (hero) return !isHoldHeroById(hero->getId()) && summonable(*hero);
    return std::any_of(t_no_hold_generals->begin(), t_no_hold_generals->end(),
                       [&](const GeneralsPtr& h) { return h && summonable(*h); });
}

// Several goods may share one soul id, so their counts are added up. The sum runs in long long and
// is capped at INT_MAX, which keeps the conversion to int from turning a huge total negative.
int ManagerWeapon::getHoldSoulNum(const BaseGenerals& hero) const {
    if (!g_managergood) return 0;
    long long n = 0;
    for (const auto& g : g_managergood->getHoldBaseGoogBySoulId(hero.getStarSoulId()))
        n += g->getHoldNumber();
    return n > INT_MAX ? INT_MAX : int(n);
}

// --- equipment-slot states ---

void ManagerWeapon::updateEquitmentState(BaseGenerals& hero) const {
    if (!g_managergood) {
        engine::debugLog("updateEquitmentState: no inventory yet; hero %d keeps its slot states", hero.getId());
        return;
    }
    namespace Pt = g_enum_n_priority_type;
    // Each slot is settled in order: nothing needed, already equipped, piece held, piece
    // obtainable. The first test outranks the second, so a slot whose need is 0 becomes empty even
    // if it was marked as equipped.
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot) {
        const int need = hero.getNeedEquipmentId(slot);
        if (need == 0) {
            hero.setEquipmentState(slot, St::EMPTY_EQUIPMENT);
            continue;
        }
        // An equipped slot keeps its mark whatever the inventory holds; resetEquitmentState has to
        // clear it before the slot is judged anew.
        if (hero.getEquipmentState(slot) == St::ALREADY_EQUIPMENT) continue;
        auto piece = g_managergood->getEquitmentById(need);
        if (!piece) {
            // A piece the equipment table lacks can be neither held nor made.
            engine::logInfo("hero %d needs equipment %d in slot %d, which AllEquipments.json lacks", hero.getId(), need,
                            slot);
            hero.setEquipmentState(slot, St::NOT_EQUIPMENT);
            continue;
        }
        // For a held piece with level limit 15, a level 12 hero gets LEVEL_NO_ENOUGH and a level
        // 15 hero CAN_EQUIPMENT. With none held, the way to obtain it decides; a piece of a third
        // kind leaves the state unchanged.
        if (piece->getHoldNumber() > 0) {
            hero.setEquipmentState(slot, hero.getLevelCurrent() < piece->getLevelLimit() ? St::LEVEL_NO_ENOUGH
                                                                                         : St::CAN_EQUIPMENT);
        } else if (piece->getPriorityType() == Pt::DROP) {
            hero.setEquipmentState(slot, St::NOT_EQUIPMENT);
        } else if (piece->getPriorityType() == Pt::SYNTHESIS) {
            hero.setEquipmentState(slot, isEquipmentMakeable(need, 1) ? St::SYNTHESIS : St::NOT_EQUIPMENT);
        }
    }
}

void ManagerWeapon::resetEquitmentState(BaseGenerals& hero) const {
    // Clearing first is what drops the equipped marks, which updateEquitmentState would otherwise
    // skip. Without an inventory the slots stay at NOT_EQUIPMENT.
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot)
        hero.setEquipmentState(slot, St::NOT_EQUIPMENT);
    updateEquitmentState(hero);
}

void ManagerWeapon::updateAllGeneralsEquitmentState() const {
    for (const auto& h : *t_hold_generals)
        if (h) updateEquitmentState(*h);
    // The menu is flushed once, after the whole roster, so it reads finished states.
    if (auto& flush = bottomMenuFlusher()) flush();
}

// Asks whether k more can be made; copies already held of the good itself do not count. The path
// starts empty for each question.
bool ManagerWeapon::isEquipmentMakeable(int goodId, long long k) const {
    std::unordered_set<int> path;
    return isMakeable(goodId, k, path);
}

bool ManagerWeapon::isMakeable(int goodId, long long k, std::unordered_set<int>& path) const {
    if (!g_managergood) return false;
    // A recipe that leads back to a good being made would recurse for ever.
    if (!path.insert(goodId).second) {
        engine::logInfo("the recipe of good %d leads back to itself; it counts as not makeable", goodId);
        return false;
    }
    // The good leaves the path on return, so the path holds just the current branch. Two
    // ingredients may then share a sub-ingredient without being mistaken for a loop.
    auto done = [&](bool result) {
        path.erase(goodId);
        return result;
    };
    auto good = g_managergood->createBaseGoodById(goodId);
    if (!good) return done(false);
    const auto [ids, nums] = ManagerGood::getEquitmentSynthesisIdAndNum(*good);
    // A good without a recipe cannot be made.
    if (ids.empty()) return done(false);
    for (size_t j = 0; j < ids.size(); ++j) {
        // A negative amount is taken as 0, which no stock can fall short of. The division tests
        // for overflow before the product is formed.
        const long long per = std::max(0, nums[j]);
        if (per > 0 && k > LLONG_MAX / per) return done(false);
        const long long required = per * k;
        auto ingredient = g_managergood->createBaseGoodById(ids[j]);
        const long long held = ingredient ? ingredient->getHoldNumber() : 0;
        if (held >= required) continue;
        // Just the shortfall is passed down. Making 2 goods that take 3 pieces each requires 6;
        // with 4 held, the question becomes whether 2 more pieces can be made. The first
        // ingredient that fails settles the answer.
        if (ingredient && ingredient->getPriorityType() == g_enum_n_priority_type::SYNTHESIS &&
            isMakeable(ids[j], required - held, path))
            continue;
        return done(false);
    }
    return done(true);
}

double ManagerWeapon::getTotalEquipmentValue(int kind, const BaseGenerals& hero) const {
    if (!g_managergood) return 0;
    double sum = 0;
    for (int slot = 1; slot <= g_generals_equipment__max_num; ++slot) {
        // Pieces that are merely held or could be equipped add nothing.
        if (hero.getEquipmentState(slot) != St::ALREADY_EQUIPMENT) continue;
        if (auto piece = g_managergood->getGoodById(hero.getNeedEquipmentId(slot)))
            sum += piece->getEquipmentAddValue(kind);
    }
    return sum;
}

// --- tables ---

long long ManagerWeapon::getLevelMaxExp(int level) const {
    // Level n sits at index n - 1. A level outside the table gives 0, so callers must not read 0
    // as a real requirement.
    if (level < 1 || level > int(t_level_up.size())) return 0;
    return initJsonField<long long>(t_level_up[size_t(level - 1)], "exp", 0);
}

int ManagerWeapon::getStarMaxSoul(int star) const {
    // The row for star n holds the stones needed to leave star n, as isHoldGeneralsCanStarUp
    // passes the current star.
    if (star < 1 || star > int(t_star_up.size())) return 0;
    return initJsonField<int>(t_star_up[size_t(star - 1)], "soul_num", 0);
}

// The slot picks one of four price tables, and the row is matched by its "lv" field, not by
// position. 0 comes back for a bad slot and for a level without a row.
int ManagerWeapon::getUpSkillGoldByBaseskill(int slot, const BaseSkill& skill) const {
    if (slot < 1 || slot > 4) return 0;
    for (const Json& row : t_skill_level_up[size_t(slot - 1)])
        if (initJsonField<int>(row, "lv", -1) == skill.getLevel()) return initJsonField<int>(row, "gold", 0);
    return 0;
}

std::string ManagerWeapon::getBaseskillLevelInfoByBaseskill(int level, const BaseSkill& skill, int which) const {
    std::string text = which == 1 ? skill.getDesc2() : skill.getDesc1();
    const auto& packages = skill.t_base_skill_page;
    // The first three packages fill the placeholders A1, A2, B1, B2, C1 and C2. A null package is
    // passed over but keeps its letter, so the later ones do not shift.
    for (size_t k = 0; k < packages.size() && k < 3; ++k) {
        const auto& p = packages[k];
        if (!p) continue;
        double v1 = p->getEffectTypeValue1(level), v2 = p->getEffectTypeValue2(level);
        // A flag of 1 shows a fraction as a percentage: 0.15 becomes 15.
        if (p->n_show_value1 == 1) v1 *= 100;
        if (p->n_show_value2 == 1) v2 *= 100;
        const std::string letter(1, char('A' + k));
        replaceAll(text, letter + "1", skillValueText(v1));
        replaceAll(text, letter + "2", skillValueText(v2));
    }
    return text;
}

// With needs of 100, 200 and 300, a total of 250 pays 100 and stops at level 2 with 150 left;
// exactly 100 gives level 2 with 0. The last row is not paid, so the level stops at the table's
// size and the surplus stays: 700 gives level 3 with 400.
std::pair<long long, int> ManagerWeapon::getTotalExpConvertToCurExp(long long total) const {
    long long remaining = total;
    int level = 1;
    for (size_t i = 0; i + 1 < t_level_up.size(); ++i) {
        const long long need = initJsonField<long long>(t_level_up[i], "exp", 0);
        if (need > remaining) break;
        remaining -= need;
        ++level;
    }
    return {remaining, level};
}

long long ManagerWeapon::getCurExpConvertToTotalExp(const BaseGenerals& hero) const {
    // Experience within the level goes in together with the level, since the same amount means a
    // different total at another level.
    return getCurExpConvertToTotalExp2(hero.getExperienceCurrent(), hero.getLevelCurrent());
}

long long ManagerWeapon::getCurExpConvertToTotalExp2(long long exp, int level) const {
    return getCurrentExpAndLevelConvertToTotalExp(t_level_up, exp, level);
}

engine::SkeletonAnimationPtr ManagerWeapon::createWeaponWidthArmature(const BaseGenerals& hero) {
    // Skeleton and atlas paths both come from the same hero, so the two files belong together.
    auto node = engine::SkeletonAnimation::createWithFile(getResPathStringGeneralsOsselJson(hero),
                                                          getResPathStringGeneralsOsselAtlas(hero), 1);
    node->setTimeScale(1);
    return node;
}
