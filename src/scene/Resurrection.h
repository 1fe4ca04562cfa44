#pragma once
// The revive offer shown when every fielded hero has fallen, and the revive itself,
// which the offer's paid revive and a hero's revive skill share.
//
// The offer counts down 20 seconds on the engine's scheduler (not on a node: the
// battle's nodes are paused while it is open), shows the gold and chests won and
// the price of the next paid revive (vouchers first), and either sends
// "resurection" or hands over to the defeat. What the revive does to the battle goes
// through ReviveHost, which the battle scene implements, so that the offer and the
// revive can be driven without a fighting battle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserData.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "game/ResurrectionParameter.h"

class SkillSystem;

// What the revive needs of the battle: the hero actor, the monster, the HUD and the
// skill system's packages.
class ReviveHost {
public:
    virtual ~ReviveHost() = default;
    // The hero actor's revive counter: 1 before the battle's first paid revive.
    virtual int heroReviveTimes() const = 0;
    virtual void setHeroReviveTimes(int n) = 0;
    // The battle's revive count, a score penalty.
    virtual void setSceneReviveTimes(int n) = 0;
    // The monster's action sequence starts again at its first action.
    virtual void restartMonsterActions() = 0;
    // The hero actor keeps the controls and glows for the end of its revive animation.
    virtual void giveActorReviveParam(const ResurrectionParameter& p, int reviveType) = 0;
    // The same monster, the next one, or none left (a victory), by the revive type.
    virtual void moveMonsterOnForRevive(int reviveType) = 0;
    virtual void clearEnemyStartDead() = 0;
    // The parry mask hidden, the scene's `hidden` and the monster deaths since the fall cleared.
    virtual void clearFallMarks() = 0;
    // Big state REVIVE, the team's HP figure, the dead-animation mark, the monster's "loading_01".
    virtual void startReviveState(double maxhp) = 0;
    // Slots 1..4 that hold a hero.
    virtual std::vector<int> heroSlots() const = 0;
    // The slot's hero alive again with his full battle HP, its small bar full.
    virtual void reviveSlot(int slot) = 0;
    virtual int fieldedSlot() const = 0;
    // The fielded slot changes; the skill system is told.
    virtual void setFieldedSlot(int slot) = 0;
    // The fielded hero comes on with the revive mark and plays the revive animation.
    virtual void putFieldedHeroOnStage() = 0;
    virtual void resumeMusic() = 0;
    // The HP labels and bar show the fielded slot's HP.
    virtual void showFieldedHp() = 0;
    // The buffs a paid revive clears.
    virtual void removeReviveClearedBuffs() = 0;
    virtual void resetSkillPackages() = 0;
    virtual void setEnemyAi(bool on) = 0;
};

class Resurrection : public std::enable_shared_from_this<Resurrection> {
public:
    static constexpr int REVIVE_TYPE_VOL = 0;
    static constexpr int REVIVE_TYPE_INGOT = 1;
    static constexpr int REVIVE_TYPE_NONE = -1;
    static constexpr int REVIVE_PROT_ID = 9006;
    static constexpr int kCountdownSeconds = 20;
    // Row k prices the k-th paid revive; this row prices every later one too.
    static constexpr int kLastPricedRevive = 10;

    static std::shared_ptr<Resurrection> create();

    // The offer's layer; the battle scene adds it at z 100. defeat plays the defeat
    // and opens the defeat panel; it runs at most once per offer.
    engine::NodePtr showInfo(SkillSystem* skills, long long gold, long long chests, std::function<void()> defeat,
                             const ResurrectionParameter& param, std::weak_ptr<ReviveHost> host);
    // The revive a revive skill causes: no offer, no cost, no count.
    void setSkillResurrection(SkillSystem* skills, const ResurrectionParameter& param,
                              std::weak_ptr<ReviveHost> host);

    // The revive shared by the paid and the skill revive.
    void heroSingleResuretionLogic();

    // Touch began on the two buttons (the widgets' listeners call these).
    void onGiveUp(engine::ui::Widget* button);
    void onRevive(engine::ui::Widget* button);

    // --- what the offer decided, read by the battle and its tests ---
    int getPayment() const { return payment; }
    int getReviveNumber() const { return reviveNumber; }
    int getCount() const { return count; }
    bool isClosedForRevive() const { return isTouchDown; }
    bool isCountdownRunning() const;
    bool hasDefeatStarted() const { return defeatStarted; }
    // The offer was opened and has not led to a revive: the fall it answers is still being decided.
    bool isOpenForThisFall() const { return opened && !revived; }
    // The price row of a revive number (the last row past the table's end); null for an empty table.
    static const HeroReviveRow* priceRow(const std::vector<HeroReviveRow>& rows, int reviveNumber);

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget;

private:
    void setUpPrice(long long gold, long long chests);
    void startCountdown();
    void tick();
    void stopCountdown();
    void closeOffer();
    void startDefeat();
    void onReviveReply(bool ok, const engine::Json& reply);

    std::vector<HeroReviveRow> prices;
    SkillSystem* skillSystem = nullptr;
    std::function<void()> defeatCallback;
    ResurrectionParameter parameter;
    std::weak_ptr<ReviveHost> battle;
    int reviveNumber = 1;
    int payment = REVIVE_TYPE_NONE;
    int count = kCountdownSeconds;
    bool isTouchDown = false;
    bool b_skill = false;
    bool defeatStarted = false;
    bool opened = false;
    bool revived = false;
    engine::ui::WidgetPtr giveUpButton, reviveButton;
};
