#pragma once
// The enemy's effect lists ("enemydefandhureft.json"): by element name, the
// armature of a monster's block effect (keyed by the monster's own element) and of
// the hit sparks on the monster (keyed by the hero's element).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

struct EnemyEffectInfo {
    std::string effectArmatureFile; // the armature file to register
    std::string effectArmatureName; // the armature to create
};

class EnemyEffectTable {
public:
    static EnemyEffectTable decode(const engine::Json& table, std::vector<std::string>* problems = nullptr);
    static EnemyEffectTable load();

    const EnemyEffectInfo* defenseOf(std::string_view element) const;
    const EnemyEffectInfo* hurtOf(std::string_view element) const;

    std::map<std::string, EnemyEffectInfo, std::less<>> effectsDefense;
    std::map<std::string, EnemyEffectInfo, std::less<>> effectsHurt;
};

// The effect table decoded at login.
extern EnemyEffectTable enemyDefAndHurtEft;
