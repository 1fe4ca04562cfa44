// The battle scene's side of the revive offer and the defeat panel: what a revive
// does to the actors, the HUD and the skill system, and the two call points the
// battle loop opens them at.
#include <algorithm>

#include "base/BaseGenerals.h"
#include "engine/Director.h"
#include "engine/ui/LoadingBar.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleLoopText.h"
#include "scene/BattleStageScene.h"
#include "scene/Failure.h"
#include "scene/Resurrection.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

namespace {
constexpr int kPanelZOrder = 100;

// Slots count from 1 while the array counts from 0. Slot 0, a negative slot or one past the team
// gives null: with three heroes, slot 3 reads index 2 and slot 4 gives null. The range test must
// come first, as slot - 1 would wrap to a huge index for slot 0.
std::shared_ptr<BaseGenerals> heroOf(const BattleStageScene& s, int slot) {
    return slot >= 1 && size_t(slot) <= s.t_hero_array.size() ? s.t_hero_array[size_t(slot - 1)] : nullptr;
}

// Carries out on the battle scene what the revive logic asks for through ReviveHost. The scene
// owns this host through `reviveHost`, so the host holds the scene weakly to avoid a cycle. Calls
// that need the scene do nothing once it is gone, while those that only touch global flags or
// counters still take effect.
class SceneReviveHost : public ReviveHost {
public:
    explicit SceneReviveHost(std::weak_ptr<BattleStageScene> s) : scene(std::move(s)) {}

    // Without a scene or player the answer is 1, not 0.
    int heroReviveTimes() const override {
        auto s = scene.lock();
        return s && s->player ? s->player->heroReviveTimes : 1;
    }
    void setHeroReviveTimes(int n) override {
        if (auto s = scene.lock(); s && s->player) s->player->heroReviveTimes = n;
    }
    // Kept apart from the player's own heroReviveTimes: this counter is the one settlementBattle
    // copies into the score.
    void setSceneReviveTimes(int n) override { g_battleChargeBars.reviveTimes = n; }
    void restartMonsterActions() override {
        if (auto s = scene.lock(); s && s->enemy) s->enemy->actionId = 1;
    }
    void giveActorReviveParam(const ResurrectionParameter& p, int type) override {
        auto s = scene.lock();
        if (!s || !s->player) return;
        s->player->setReviveParam(p);
        s->player->setResturrectionType(type);
    }
    // Matters when the monster and the last hero fell together; decideAfterHeroDeath chooses
    // between these two types. With three monsters, index 2 gives resurrecMosnterMore and the
    // index moves on to 3. Index 3 gives resurrecMonsterZero: there is no next monster, so only
    // the level flag is raised. Any other type leaves the monster where it is.
    void moveMonsterOnForRevive(int type) override {
        auto s = scene.lock();
        if (!s || !s->enemy) return;
        if (type == Player::resurrecMosnterMore) {
            s->enemy->setEnemyIndex(s->enemy->getEnemyIndex() + 1);
            g_battleFlags.isFirstEnterScene = true;
        } else if (type == Player::resurrecMonsterZero) {
            g_battleFlags.g_updateEnemyLevelState = true;
        }
    }
    void clearEnemyStartDead() override { g_battleFlags.enemyIsStartDead = false; }
    // The cover layer, `hidden` and the player's counter are reset together, so that none of these
    // marks of the fall carries over into the continued fight.
    void clearFallMarks() override {
        auto s = scene.lock();
        if (!s) return;
        if (s->fullSceneLayer) s->fullSceneLayer->setVisible(false);
        s->hidden = false;
        if (s->player) s->player->resurrectionMonsterDeadTimes = 0;
    }
    // The maximum is written to both the scene and the player, which each keep their own copy and
    // must agree. The enemy goes back to action 1 with its loading animation, so it does not go on
    // from the action it was in when the hero fell.
    void startReviveState(double maxhp) override {
        auto s = scene.lock();
        if (!s || !s->player) return;
        s->player->setPlayerState(PlayerState::REVIVE);
        s->heroMaxHp = maxhp;
        s->player->setHeroMaxHp(maxhp);
        s->player->isPlayDeadAni = true;
        s->player->setPlayerSmallState(PlayerState::NONE);
        if (s->enemy) {
            s->enemy->actionId = 1;
            s->enemy->playEnemyAniByNama("loading_01");
        }
    }
    // Lists filled slots whether their heroes live or not, since the fallen ones are those a
    // revive is about. A team with slots 1, 2 and 4 filled gives {1, 2, 4}.
    std::vector<int> heroSlots() const override {
        std::vector<int> out;
        if (auto s = scene.lock())
            for (int slot = 1; slot <= 4; ++slot)
                if (heroOf(*s, slot)) out.push_back(slot);
        return out;
    }
    void reviveSlot(int slot) override {
        auto s = scene.lock();
        auto hero = s ? heroOf(*s, slot) : nullptr;
        if (!hero) return;
        hero->setIsAlive(true);
        // The full value includes the HP buffs in force at this moment. It is passed as both
        // current and maximum, which fills the small bar; a widget that is no loading bar is left
        // alone while the slot's HP is still restored.
        const double full = ManagerBattleBuffer::getInstance().getGeneralsHp(hero);
        s->small_blood_value[size_t(slot - 1)] = full;
        if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(s->smallHpBar[size_t(slot - 1)].get()))
            setProgressbarPercent(*bar, full, full);
    }
    // Gives 0 without a player, which heroOf treats as no hero.
    int fieldedSlot() const override {
        auto s = scene.lock();
        return s && s->player ? s->player->heroIndex : 0;
    }
    // The skill system's touch index has to follow the fielded slot, so both are changed here
    // rather than the player's index alone.
    void setFieldedSlot(int slot) override {
        auto s = scene.lock();
        if (!s || !s->player) return;
        s->player->heroIndex = slot;
        if (s->skilleffects) s->skilleffects->resetTouchIndex(slot);
    }
    // Takes the hero from the player's current heroIndex, so setFieldedSlot has to come before it
    // if the slot is to change. The dead mark is lifted before the weapon change and the revive
    // state; while it stands, addHeroHp refuses to heal.
    void putFieldedHeroOnStage() override {
        auto s = scene.lock();
        if (!s || !s->player) return;
        auto hero = heroOf(*s, s->player->heroIndex);
        if (!hero) return;
        s->player->setHeroIsDead(false);
        s->player->changeWeapon(hero, true);
        s->player->setPlayerStateAndCheckAction(PlayerState::REVIVE, true);
    }
    void resumeMusic() override {
        auto s = scene.lock();
        // A background without music paused none: resuming it changes nothing.
        if (s && s->soundBattleStatgeInstance) s->soundBattleStatgeInstance->resumeMusic();
    }
    void showFieldedHp() override {
        auto s = scene.lock();
        if (!s || !s->player) return;
        const int slot = s->player->heroIndex;
        // The HP array has four entries, so an index outside 1 to 4, such as 0 for nobody fielded,
        // must not reach it.
        if (slot < 1 || slot > 4) return;
        // The slot's HP serves as both current and maximum: 1200 shows as 1200 of 1200. That is
        // right only for a hero at full HP, so call it after reviveSlot has filled the slot.
        const double hp = s->small_blood_value[size_t(slot - 1)];
        battleloop::setWidgetText(s->heroHpTotal, battleloop::wholeText(hp));
        battleloop::setWidgetText(s->heroHpLeft, battleloop::wholeText(hp));
        s->playerHpBarObject.setMaxHp(hp);
        s->playerHpBarObject.setHp(hp);
    }
    void removeReviveClearedBuffs() override { ManagerBattleBuffer::getInstance().removeBufferByType(0); }
    void resetSkillPackages() override {
        if (auto s = scene.lock(); s && s->skilleffects) s->skilleffects->resetBaseSkillPackage();
    }
    void setEnemyAi(bool on) override { g_battleFlags.g_enemy_play_other_action = on; }

private:
    std::weak_ptr<BattleStageScene> scene;
};
} // namespace

// Connects the two hooks the battle uses. Until this has run, handleAllHeroesDead goes straight to
// the defeat and onDefeatAnimationEnd settles the loss without a panel. The scene stores both
// lambdas, so they capture it weakly.
void BattleStageScene::installReviveAndDefeat() {
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    reviveHost = std::make_shared<SceneReviveHost>(weak);
    showReviveOffer = [weak](const std::shared_ptr<ResurrectionParameter>& param, std::function<void()> onFail) {
        auto self = weak.lock();
        if (!self || !param) return;
        // One offer per fall of the team: the loop may decide the same fall again while the offer is up.
        if (self->resurrection && self->resurrection->isOpenForThisFall()) return;
        self->resurrection = Resurrection::create();
        // The skill system is lent as a raw pointer and may be null. `onFail` is handed on to the
        // offer, which thereby decides when the defeat starts.
        auto layer = self->resurrection->showInfo(self->skilleffects.get(), (long long)self->gold,
                                                  g_battleChargeBars.chest, std::move(onFail), *param,
                                                  self->reviveHost);
        if (self->scene) self->scene->addChild(layer, kPanelZOrder);
        self->note("revive offer");
    };
    showDefeatPanel = [weak](std::function<void()> finishLost) {
        auto self = weak.lock();
        if (!self) return;
        // showInfo receives only the combat data, so the way out has to be stored in it before the
        // panel is built.
        if (self->combatData) self->combatData->fun = std::move(finishLost);
        self->failure = Failure::create();
        auto layer = self->failure->showInfo(self->combatData);
        if (self->scene) self->scene->addChild(layer, kPanelZOrder);
        self->note("defeat panel");
    };
}

// The revive by skill needs no panel. It may come before installReviveAndDefeat has run, so the
// host is created on demand. The object is not stored in `resurrection`, so the check for one
// offer per fall does not see it.
void BattleStageScene::setSkillResurrection(SkillEffects& skills, const std::shared_ptr<ResurrectionParameter>& param) {
    if (!param) return;
    if (!reviveHost) reviveHost = std::make_shared<SceneReviveHost>(weak_from_this());
    auto revive = Resurrection::create();
    revive->setSkillResurrection(&skills, *param, reviveHost);
}
