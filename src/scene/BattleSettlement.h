#pragma once
// What a finished battle is scored and rewarded with: the score parts and the
// stars from what the battle measured, the score details the result scene's
// details pop-up shows, and the result scene's input, `BattleResultData`.
//
// The battle scene feeds `ScoreInputs` from its hero actor and its clock; the
// functions here read nothing else, so the settlement can be checked without a
// running battle.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "SceneData.h"
#include "engine/Json.h"

class BaseGenerals;
class BaseGood;

// The score constants of "battle_result_config.json"; a missing key counts 0.
struct ScoreConfig {
    long long basetimes = 0;       // seconds within which the time reward is earned
    long long baseTimesReward = 0; // points per second left of basetimes
    long long baseNoHurt = 0;      // points when no hero was hurt
    long long baseCombo = 0;       // points per step of the highest combo
    long long baseRipose = 0;      // points per riposte
    long long reurrection = 0;     // points taken off per paid revive

    static ScoreConfig fromJson(const engine::Json& table);
    // From the table the login load read (result_config).
    static ScoreConfig current();
};

// What the battle measured, as the hero actor and the battle clock report it.
struct ScoreInputs {
    long long battleUseTime = 0; // seconds on the battle clock at the final victory
    int hurtFlag = 1;            // 1 until a hero is first hit, then 0 for the rest of the battle
    long long maxCombo = 0;
    long long maxRiposte = 0;
    int heroDeadTimes = 0; // hero deaths, revives not subtracted
    int reviveTimes = 0;   // paid revives
};

long long getTimeRewardScore(const ScoreInputs& in, const ScoreConfig& c);
long long getNoHurtRewardScord(const ScoreInputs& in, const ScoreConfig& c);
long long getMaxAttackComboRewardScord(const ScoreInputs& in, const ScoreConfig& c);
long long getRiposeAttackRewardScord(const ScoreInputs& in, const ScoreConfig& c);
long long resurretionScore(const ScoreInputs& in, const ScoreConfig& c);
// May be negative; it is reported as it is.
long long getBattleTotalScord(const ScoreInputs& in, const ScoreConfig& c);
// 3 - deaths, at least 1.
int turnBattleResult(int heroDeadTimes);

// The score details (`battleDelailed`).
struct BattleDelailed {
    long long useTime = 0;
    long long timeReward = 0;
    long long noHurtReward = 0;
    long long maxCombo = 0;
    long long maxComboReward = 0;
    long long maxRipose = 0;
    long long maxRiposeReward = 0;
    long long totalScord = 0;
    long long resurrectionTimes = 0;
    long long resurrectionScore = 0;

    static BattleDelailed make(const ScoreInputs& in, const ScoreConfig& c);
};

// One good of a result's drops with how many of it the group holds.
struct ResultGood {
    std::shared_ptr<BaseGood> good;
    long long count = 1;
};

// The result scene's input, handed over after a won battle was accepted.
struct BattleResultData : SceneData {
    int star = 1;
    long long rewardGold = 0;
    long long rewardExp = 0;
    // The battle's heroes by slot 1-4 (index 0-3); an empty slot holds null.
    std::array<std::shared_ptr<BaseGenerals>, 4> generals{};
    // The index (0-3) of the slot whose hero was hired: it gets no row, even when it is one of the
    // player's own heroes.
    std::optional<int> hiredSlot;
    // The server's updated records (HeroNetRecord) of the battle's heroes.
    std::vector<engine::Json> generals_data;
    // Campaign and activity: per monster, the goods it dropped. Dragon: per good id, one entry with its number.
    std::vector<std::vector<ResultGood>> rewardGoods;
    BattleDelailed battleDelailed;
    // Campaign only: the dragon-boss encounter the win granted ({monster {id}, record {id}}).
    std::optional<engine::Json> bailong;
    long long exp = 0;
    long long awardGold = 0;
    int type = 0;
};

// The drops merged by good id, in first-seen order, the counts added.
std::vector<ResultGood> mergeRewardGoods(const std::vector<std::vector<ResultGood>>& groups);

// The dragon's goods of a reply's `award_props` (good id -> {num}), one group per id in the
// object's order: ids the inventory cannot make are left out; a number that is missing or not a
// positive whole number counts 1.
std::vector<std::vector<ResultGood>> rewardGoodsOfAwardProps(const engine::Json& awardProps);
