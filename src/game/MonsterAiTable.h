#pragma once
// The monsters' behaviour tables ("monster_ai.json", and "guide_monster_ai.json"
// for the tutorial battle): for each monster id, weighted action sequences. A
// sequence's weight is its share of the draws, kept in whole hundredths so that
// the draw compares whole numbers (shares such as 0.1 + 0.2 have no exact binary
// sum). A monster's sequences stay in the order the table gives them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

// What an action name does, by its first four letters.
enum class MonsterActionKind { Idle, Attack, Defense, Other };
MonsterActionKind monsterActionKind(std::string_view action);
// The attack number (1 to 3) an attack action names by its last character; 0 when none.
int monsterAttackNumber(std::string_view action);

struct MonsterActionSeq {
    int weight = 0; // hundredths of the draws
    std::vector<std::string> actionSeq;
};

// One monster's behaviour; `problem` says why an entry that does not parse is unusable.
struct MonsterAiEntry {
    std::vector<MonsterActionSeq> sequences;
    std::string problem;
    bool usable() const { return problem.empty(); }
    // The weights summed, in hundredths (100 for a table whose shares sum to 1).
    int weightSum() const;
};

class MonsterAiTable {
public:
    // A decoded table; each entry that does not parse keeps its problem and adds a
    // line "<key>: <problem>" to `problems`.
    static MonsterAiTable decode(const engine::Json& table, std::vector<std::string>* problems = nullptr);
    // Reads and decodes a configuration table by id.
    static MonsterAiTable load(int jsonId);

    // The entry of a monster id (as text), or nullptr.
    const MonsterAiEntry* find(std::string_view monsterId) const;
    bool empty() const { return entries.empty(); }

    std::map<std::string, MonsterAiEntry, std::less<>> entries;
};

// The behaviour table decoded at login.
extern MonsterAiTable ai_array;
