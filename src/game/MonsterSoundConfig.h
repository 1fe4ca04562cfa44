#pragma once
// The monsters' sound maps ("monster_sound_config.json"): for each monster id, the
// frame events that play a sound and the sound each plays (a monster effect of the
// sound service).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

using MonsterSoundMap = std::map<std::string, std::string, std::less<>>; // frame event -> sound name

class MonsterSoundConfig {
public:
    // Members that are not text are left out, each with a line in `problems`.
    static MonsterSoundConfig decode(const engine::Json& table, std::vector<std::string>* problems = nullptr);
    static MonsterSoundConfig load();

    // The map of a monster id (as text), or nullptr when the table has none.
    const MonsterSoundMap* find(std::string_view monsterId) const;

    std::map<std::string, MonsterSoundMap, std::less<>> entries;
};

// The sound table decoded at login.
extern MonsterSoundConfig sound_config_array;
