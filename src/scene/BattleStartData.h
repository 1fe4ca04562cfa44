#pragma once
// The input of one battle, as every starter hands it to the battle scene: a
// campaign or activity start reply completed with the battle's row, a dragon
// record from a settlement reply, or the tutorial's table. The table is shared:
// the scene keeps it as combatData and the retry and the defeat panel read it
// back, so nothing copies it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneData.h"
#include "engine/Json.h"

class BaseGenerals;

// One monster of the battle in entry order; the last is the boss.
struct BattleStartMonster {
    // A key of "AllMonsters.json"; 0 when the reply's id was no number (no monster has it).
    long long id = 0;
    // The good ids it drops, in order; repeats stand. An unreadable entry is kept as 0,
    // which no goods table holds, so it drops nothing.
    std::vector<long long> props;
};

// A record that travels as {"id": ...}: the dragon boss and the dragon battle's server record.
struct BattleStartRecord {
    long long id = 0;
};

class BattleStartData : public SceneData {
public:
    enum class Kind { Campaign, Activity, Dragon };

    // Absent when the reply had no list (or no list at all); an empty list is kept as empty.
    std::optional<std::vector<BattleStartMonster>> monsters;
    std::optional<long long> history_id;
    std::optional<long long> record_id;
    std::optional<BattleStartRecord> monster;
    std::optional<BattleStartRecord> record;
    std::string battle_scene;
    long long stage_id = 0;
    long long battleid = 0;
    bool bElite = false;
    bool defaultBattle = false;
    std::optional<int> countries;
    bool activities = false;
    // `friend`: the hired hero for slot 4.
    std::shared_ptr<BaseGenerals> friendHero;
    double stamina = 0;
    double lose_stamina = 0;
    double monster_normal_gold = 0;
    double monster_boss_gold = 0;
    double exp_award = 0;
    double gold = 0;

    // Added by a lost battle before the defeat panel gets the table: the way back, and
    // the dragon's `monster` (absent outside dragon battles).
    std::function<void()> fun;
    std::optional<BattleStartRecord> bailong;

    // Dragon when `monster` is present; else activity when `record_id` is; else campaign.
    Kind kind() const;

    // Every key of the table that the JSON holds, each read with its default when it is
    // absent or of another type; the reply of a start, the dragon record and the tutorial
    // table all come through here. Nothing it is given can make it fail.
    static std::shared_ptr<BattleStartData> fromJson(const engine::Json& json);
    // Reads the keys the JSON holds over this table (the retry's fresh reply).
    void readJson(const engine::Json& json);
};
