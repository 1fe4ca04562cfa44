#pragma once
// The end report of one battle to the server and what its reply does: a won
// battle's reply is applied to the player, the inventory and the daily tasks
// and opens the result scene; a lost battle's reply takes the loss's stamina.
//
// The battle scene hands over what the report needs as a `SettlementBattle`
// (copied: a loss's reply arrives after the scene has gone). Each battle is
// reported once, won or lost: a `BattleReport` sends at most one request.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Json.h"
#include "scene/BattleSettlement.h"

class BaseGenerals;
namespace engine {
class Scene;
}

// What the battle knows at its end, as the report and the result scene need it.
struct SettlementBattle {
    long long n_history_id = 0;           // campaign: the battle-start reply's record
    long long n_activities_record_id = 0; // activity: the start reply's record; 0 outside activities
    long long n_record_id = 0;            // dragon: the encounter's record.id
    long long stage_id = 0;
    long long firstMonsterId = 0; // 8000 or more: a dragon battle
    long long n_stamina = 0;      // a won battle's cost beside the loss's
    long long n_lose_stamina = 0;
    long long dragonStamina = 0; // a lost dragon battle's cost
    bool b_elite = false;
    bool countries = false; // a biography battle (activity)
    bool tutorial = false;  // the scripted first battle: nothing is reported
    long long experience = 0;
    std::array<std::shared_ptr<BaseGenerals>, 4> generals{};
    std::optional<int> hiredSlot;
    // Per monster, the goods it dropped (the start data's drops, shown for a campaign or activity win).
    std::vector<std::vector<ResultGood>> drops;
    ScoreInputs score;
};

enum class SettlementKind { Campaign, Activity, Dragon };
// Dragon when the first monster is a dragon, else activity with an activity record, else campaign.
SettlementKind settlementKindOf(const SettlementBattle& battle);

// The request body of the battle's kind (the request adds the login keys).
engine::Json settlementBody(const SettlementBattle& battle, bool win, const ScoreConfig& config);

// The result scene's data of an accepted win reply.
std::shared_ptr<BattleResultData> buildBattleResultData(const SettlementBattle& battle, const engine::Json& reply,
                                                        const ScoreConfig& config);

class BattleReport {
public:
    explicit BattleReport(SettlementBattle battle) : battle_(std::move(battle)) {}

    // After a refused win report: how the player leaves the finished battle (the way back from a battle).
    using Leave = std::function<void()>;
    static void setLeaveAfterRefusal(Leave leave);

    // The victory's report; false (nothing sent) for the tutorial or when the battle was reported already.
    bool reportWin();
    // The defeat's report; false when nothing is sent.
    bool reportLoss();
    bool isReported() const { return b_reported; }

    // The report of each kind; win is 1 or 0.
    void handleFinishBattle(int win);
    void handleFinishActivities(int win);
    void handleFinishBailong(int win);

    const SettlementBattle& battle() const { return battle_; }

private:
    bool send(int win);
    SettlementBattle battle_;
    bool b_reported = false;
};

// Reports the loss and leaves the battle at once (the tutorial's step restarts instead).
void finishLostBattle(BattleReport& report, engine::Scene* battleScene);

// A won report's reply applied: player, stamina timer, inventory, daily tasks; then the result scene.
// Exposed for the fuzz target, which feeds replies straight to it.
void applySettlementReply(const SettlementBattle& battle, SettlementKind kind, bool win, bool ok,
                          const engine::Json& reply);
