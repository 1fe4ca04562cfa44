#pragma once
// The battle list of one campaign stage in one difficulty: a card per battle
// the player has reached, the highest at the top, with its cost, rounds, boss,
// stars and possible drops; in the elite campaign each card also counts the
// day's challenges and offers to buy more. A card's play button refreshes the
// hire list and opens the hired-hero choice with the battle choice's table.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

class BaseGood;
struct PreBattleData;

class CombatLevel : public std::enable_shared_from_this<CombatLevel> {
public:
    enum BattleState : int { CLEARED = 0, CURRENT = 1, AHEAD = 2 };
    static constexpr int ncount = 3;       // elite challenges a battle a day
    static constexpr int nResetCount = 14; // resets a battle a day
    static constexpr int kNormalCounter = 10;
    static constexpr int kPopupZOrder = 100;
    static constexpr int kDropSlots = 4;
    static constexpr int kVoucherId = 9007; // the sweep voucher
    static constexpr int kSweepLevel = 8;
    static constexpr int kPaidSweepVip = 1;
    static constexpr int kMultiSweepVip = 4;
    static constexpr int kResultTag = 1;

    // What a sweep button does on release, the first rule that applies.
    enum class SweepRule { LEVEL_TOAST, VIP_NOTICE, RESET_OFFER, STAMINA_OFFER, SEND, CONFIRM };
    struct SweepFacts {
        int level = 0;
        int vip = 0;
        int sweepsLeft = 0; // the card's nSweepCount
        long long stamina = 0;
        long long cost = 0; // of one sweep
        int vouchers = 0;
    };
    static SweepRule singleSweepRule(const SweepFacts& f);
    static SweepRule multiSweepRule(const SweepFacts& f);

    // One card's counters beside its widgets.
    struct Card {
        engine::Json battle;
        int state = AHEAD;
        int stars = 0;
        int nSweepCount = 0;
        int nResetNum = 0;
        std::weak_ptr<engine::ui::Widget> widget;
    };

    static std::shared_ptr<CombatLevel> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    void init(const std::shared_ptr<PreBattleData>& data);
    void initLevelInfo();
    void initUI();

    // --- the rules, apart from the widgets ---
    int getBattleState(const engine::Json& battle) const;
    int getBattleScore(int state, long long battleId) const;
    int getScore(int state, long long battleId) const;
    // (`sum`, `reset`) of the reply's entry, each held in its range: sum 0..3, reset 0..14.
    std::pair<int, int> getBattleChallenge(const std::string& battleId) const;
    // The price of the day's k-th reset; none when "BTElite.json" has no such row.
    static std::optional<long long> getChallengePrice(int k);
    engine::Json getEnemyByBattleId(long long battleId) const;
    // The reset offer's four lines.
    static std::string resetOfferText(long long price, int resetsLeft);

    // The reset offer for the card.
    void buyChallenge(engine::ui::Widget* button, size_t card, long long battleId);
    void updateSwept(const std::shared_ptr<BaseGood>& voucher, size_t card, int change);
    void pushFunctionLayer(const engine::NodePtr& layer);

    // The stamina one sweep of the card costs (the battle's stamina and lose_stamina).
    long long sweepCost(size_t card) const;
    // Sends n sweeps of the card, missing vouchers paid at 2 ingots each; after the reply's step,
    // done(accepted). False (and nothing sent) while another sweep is out.
    bool requestSweep(size_t card, int n, std::function<void(bool accepted)> done = nullptr);
    bool isSweepOut() const { return b_sweep_out; }

    const std::vector<Card>& getCards() const { return t_cards; }
    engine::ui::WidgetPtr cardWidget(size_t i) const { return t_cards.at(i).widget.lock(); }

    engine::ScenePtr scene;
    std::shared_ptr<PreBattleData> data;
    bool b_mode_elite = false;
    engine::Json t_stage = engine::Json::object();
    std::vector<engine::Json> t_all_battles;
    engine::Json t_all_battle_monsters = engine::Json::object();
    engine::Json t_all_monsters = engine::Json::object();
    std::vector<engine::Json> t_current_battles;
    std::shared_ptr<engine::ui::ListView> lsitView;

private:
    engine::ui::WidgetPtr buildCard(size_t index, const engine::Json& battle, int position);
    void initInfo(const engine::ui::WidgetPtr& widget, size_t index);
    void pressPlay(engine::ui::Widget* button, size_t index, engine::TouchPhase phase);
    void pressSweep(engine::ui::Widget* button, size_t index, engine::TouchPhase phase, bool many);
    void showSweepResult(const engine::Json& reply, int n);
    void setOthersTouch(const engine::ui::Widget* except, bool enabled);
    void hopMarker(const engine::ui::WidgetPtr& widget);
    void playBossUnveiling();
    void endBossUnveiling();

    engine::ui::WidgetPtr widget_back;
    engine::ui::WidgetPtr widget_cards;
    engine::ui::WidgetPtr card_template;
    std::vector<Card> t_cards;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_buttons;
    std::weak_ptr<engine::ui::Widget> unveil_layer;
    // One reset request at a time.
    bool b_reset_out = false;
    // One sweep request at a time for the whole list.
    bool b_sweep_out = false;
};
