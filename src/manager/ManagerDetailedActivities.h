#pragma once
// The activity battles' data: reads the activity battles' monster lists once and
// feeds them to the activity drop index, which lists what every monster of an
// activity battle can drop.
#include <memory>
#include <vector>

#include "engine/Json.h"

class ManagerDetailedActivities {
public:
    // Made on first use; making it fills the activity drop index (made when it does not exist yet).
    static ManagerDetailedActivities& getInstance();
    static void clear();

    ManagerDetailedActivities();

    // The per-battle monster lists of "ActivityMonsters.json", in table order.
    const std::vector<engine::Json>& getBattleMonsters() const { return t_json_battle_monsters; }

private:
    std::vector<engine::Json> t_json_battle_monsters;
};

extern std::unique_ptr<ManagerDetailedActivities> g_managerActivitiesData;
