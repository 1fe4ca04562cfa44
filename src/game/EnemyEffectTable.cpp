/*
 * Decodes the enemy effect JSON into two maps keyed by element, one for block effects and one for
 * hit sparks, and looks effects up in them. Both lists go through decodeList, which skips an
 * incomplete entry and goes on, so a lookup can give null even for an element the JSON names. The
 * pointers returned point into the maps and last only as long as the entry does.
 */
#include "game/EnemyEffectTable.h"

#include "LoadGameData.h"
#include "util/ValueFunctions.h"

namespace {
void decodeList(const engine::Json& table, std::string_view key,
                std::map<std::string, EnemyEffectInfo, std::less<>>& out, std::vector<std::string>* problems) {
    const engine::Json* list = jsonMember(table, key);
    // A missing list leaves its map empty, and the other list is still decoded.
    if (!list || !list->is_object()) {
        if (problems) problems->push_back(std::string(key) + ": not an object keyed by element");
        return;
    }
    for (const auto& [element, v] : list->items()) {
        EnemyEffectInfo info{initJsonField(v, "effectArmatureFile", ""), initJsonField(v, "effectArmatureName", "")};
        // Showing an effect takes both names: the file to register and the armature to create from
        // it.
        if (info.effectArmatureFile.empty() || info.effectArmatureName.empty()) {
            if (problems)
                problems->push_back(std::string(key) + "." + element +
                                    ": needs \"effectArmatureFile\" and \"effectArmatureName\"");
            continue;
        }
        out.insert_or_assign(element, std::move(info));
    }
}

const EnemyEffectInfo* findIn(const std::map<std::string, EnemyEffectInfo, std::less<>>& m, std::string_view e) {
    auto it = m.find(e);
    return it == m.end() ? nullptr : &it->second;
}
} // namespace

EnemyEffectTable EnemyEffectTable::decode(const engine::Json& table, std::vector<std::string>* problems) {
    EnemyEffectTable t;
    decodeList(table, "effectsDefense", t.effectsDefense, problems);
    decodeList(table, "effectsHurt", t.effectsHurt, problems);
    return t;
}

EnemyEffectTable EnemyEffectTable::load() {
    return decode(LoadGameData::getEnemyDefAndHurEftTable());
}

const EnemyEffectInfo* EnemyEffectTable::defenseOf(std::string_view element) const {
    return findIn(effectsDefense, element);
}
const EnemyEffectInfo* EnemyEffectTable::hurtOf(std::string_view element) const {
    return findIn(effectsHurt, element);
}

EnemyEffectTable enemyDefAndHurtEft;
