#pragma once
// The data of one activity's battle list, made by the activity screen's tile.
#include <optional>
#include <string>

#include "SceneData.h"
#include "engine/Json.h"

struct ActivityBattleListData : SceneData {
    std::string icon;             // the activity's map icon name
    std::string name;             // the activity's name
    int id = 0;                   // the activity id
    std::optional<int> countries; // the camp a biography's battles need; none in the sand battles
    long long useNum = 0;         // entries used today
    long long useCountNum = 0;    // entries a day
    engine::Json starInfo = engine::Json{{"BattleScore", engine::Json::object()}}; // the activity's "getBattleScore" reply
};
