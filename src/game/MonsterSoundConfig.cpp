/*
 * Decodes the JSON of monster sounds into one map per monster id, from frame event to sound name.
 * Bad members are left out one by one and noted in problems when the caller passes a list, so one
 * wrong line does not silence the other monsters.
 */
#include "game/MonsterSoundConfig.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "util/ValueFunctions.h"

MonsterSoundConfig MonsterSoundConfig::decode(const engine::Json& table, std::vector<std::string>* problems) {
    MonsterSoundConfig c;
    if (!table.is_object()) {
        if (problems) problems->push_back("(root): not an object keyed by monster id");
        return c;
    }
    for (const auto& [id, map] : table.items()) {
        if (!map.is_object()) {
            if (problems) problems->push_back(id + ": not an object from frame event to sound");
            continue;
        }
        MonsterSoundMap sounds;
        for (const auto& [event, sound] : map.items()) {
            std::string name = initJsonData(sound, "");
            if (name.empty()) {
                if (problems) problems->push_back(id + ": frame event \"" + event + "\" names no sound");
                continue;
            }
            sounds.emplace(event, std::move(name));
        }
        // A monster whose events were all refused still gets an entry, so find returns an empty
        // map for it, not null.
        c.entries.insert_or_assign(id, std::move(sounds));
    }
    return c;
}

MonsterSoundConfig MonsterSoundConfig::load() {
    return decode(getJsonData(g_enum_n_json_file_name_id::MONSTER_SOUND_CONFIG));
}

const MonsterSoundMap* MonsterSoundConfig::find(std::string_view monsterId) const {
    auto it = entries.find(monsterId);
    return it == entries.end() ? nullptr : &it->second;
}

MonsterSoundConfig sound_config_array;
