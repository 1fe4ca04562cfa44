#pragma once
// The activity modes and the activities of each ("ActivityBase.json"), and the
// ids the activity screens, their battles and the server use for them.
#include <memory>
#include <vector>

#include "engine/Json.h"

// Activity modes: the `mode` of the activity screens' data and of the table's activities.
namespace g_battle_mode {
enum : int { FORBIDDENAREA = 1, BIOGRAPHIES = 2, MONSTER_TEST = 3 };
}
// The forbidden area's activities: "古墓寻宝", "恶魔试炼" and, for developers, "测试".
namespace g_battle_activities_forbiddenarea_id {
enum : int { TOMBS = 101, DEVIL = 102, TEST = 103 };
}
// The biographies, one per camp: "蜀国列传", "魏国列传", "吴国列传", "群雄列传".
namespace g_battle_activities_biographies_id {
enum : int { SHU = 201, WEI = 202, WU = 203, QU = 204 };
}

class BaseDataActivities {
public:
    // Made (and the table read) on first use.
    static BaseDataActivities& getInstance();
    static void clear();

    BaseDataActivities();

    // As the table holds them: the modes, and the activities with their `mode`.
    const std::vector<engine::Json>& getAMode() const { return AMode; }
    const std::vector<engine::Json>& getActivity() const { return Activity; }

private:
    std::vector<engine::Json> AMode;
    std::vector<engine::Json> Activity;
};

extern std::unique_ptr<BaseDataActivities> g_managerBaseActivitiesData;
