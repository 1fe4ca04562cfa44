#pragma once
// The data of one battle choice on its way from a battle list through the
// hired-hero choice to the team confirmation and the battle start.
//
// On the campaign road this is the battle list's own table: the chapter map
// makes its battle list's data as a PreBattleData, and the list, the hire
// choice and the confirmation extend that very object in place. The scene
// history holds the same object, so back from the confirmation the hire choice
// still shows the last choice, and back from the hire choice the list sees
// `lastBoss` cleared and does not replay its boss unveiling.
//
// Every other maker of a battle list's data (the chapter map, the drop-source
// screen that jumps to a battle) makes a PreBattleData too, never a bare
// CampaignBattleListData: the later screens downcast to this type.
//
// On the activity road the activity battle list makes one for itself, with a
// `tStage` of {`icon`, `id` (the activity id), `activities` 1}.
#include <memory>
#include <optional>

#include "SceneValue.h"
#include "engine/Json.h"
#include "ui/level/CampaignBattleListData.h"

class BaseGenerals;

struct PreBattleData : CampaignBattleListData {
    engine::Json tBattle = engine::Json::object(); // the battle's row (AllBattles.json, or ActivityLDTable.json)
    bool defaultBattle = true;                      // campaign road; false on the activity road
    int star = 0;                                   // best stars in this battle, 0 when none
    int score = 0;                                  // best score in this battle
    std::optional<int> countries;                   // camp a biography battle requires (1 蜀, 2 魏, 3 吴, 4 群雄)
    std::shared_ptr<BaseGenerals> friendHero;       // `friend` (a keyword here): the chosen fourth fighter; none after a skip
    int nHirePrice = 0;                             // hire fee in gold; 0 for a garrison hero and a skip
    long long pid = 0;                              // owner of `friendHero`: -1 a robot, the own user id a garrison hero

    long long battleId() const;
    // The battle choice a screen was opened with; an empty one (logged under the screen's name) when it was
    // opened without one, so the screen still builds.
    static std::shared_ptr<PreBattleData> ofScene(const SceneValue& value, const char* screen);
};
