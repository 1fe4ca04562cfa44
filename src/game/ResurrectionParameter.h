#pragma once
// What the battle scene hands to a revive: the skill revive reads it from the
// PLAYER_DIE report that a revive package answers, the paid revive offer from its
// opening. The battle scene builds one at every hero's fall and when all have
// fallen, filling every field each time; the hero actor keeps the controls and
// glows of it for the end of its revive animation.
//
// The actor, the scene and its widgets are held weakly (the glows, which the
// hero actor shows at the end of a revive, stay strong): a revive skill may keep the parameter past
// its report, and a parameter outliving its battle must not keep the battle's
// actors, widgets or scene alive.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

class AnimateBar;
class BattleStageScene;
class Player;

struct ResurrectionParameter {
    // The battle clock as it stood, each part zero-padded to two digits.
    struct Time {
        std::string min = "00";
        std::string second = "00";
    };
    // The fields of the revive request.
    struct Info {
        std::string battleid;
        std::string token;
        std::string userid;
    };

    // The heroes' HP total at set-up: a revive gives the hero actor this HP figure
    // until the revived hero comes on with his own.
    double maxhp = 0;
    std::weak_ptr<Player> obj;
    // The battle's result id (history, activity record or dragon record id).
    std::string id;
    // "hime_hp_total" and "hime_hp_left".
    std::weak_ptr<engine::ui::Text> ui_total_blood, ui_cur_blood;
    // The fielded hero's HP bar.
    std::weak_ptr<AnimateBar> progressBar;
    std::weak_ptr<BattleStageScene> battleObj;
    Time time;
    // The HUD's pause switch and its clock ("hourglass_atlas").
    std::function<void(bool on)> pauseFun;
    std::weak_ptr<engine::Node> timerui;
    // The reason code (Player::resurrecMosnterMore 1001, resurrecMonsterZero 1002,
    // resurrecNormal 1003, or switchMonsterDead 2001; switchNormal is never one).
    int iType = -1;
    Info info;
    // The HUD's controls switch (on, locked) and the two full-charge glows.
    std::function<void(bool enable, bool other)> attBtn;
    engine::NodePtr attackEft, defenseEft;
    // The slots' small HP bars, slots 1 to 4 (null for an empty slot).
    std::array<std::weak_ptr<engine::ui::LoadingBar>, 4> smallBar{};
};
