// One hero fights at a time; when the fielded one falls its death animation
// plays out before the next living slot runs in, or, with nobody left, the
// revive skills and then the paid revive offer get their chance.
#include <algorithm>

#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/ResurrectionParameter.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "scene/BattleClock.h"
#include "scene/BattleLoopText.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

using battleloop::setWidgetText;
using battleloop::wholeText;

namespace {
// Null for a slot outside the team as well as for an empty one, so callers need a single test for
// both.
std::shared_ptr<BaseGenerals> slotHero(const std::vector<std::shared_ptr<BaseGenerals>>& heroes, int slot) {
    return slot >= 1 && size_t(slot) <= heroes.size() ? heroes[size_t(slot - 1)] : nullptr;
}

void showSmallBar(const engine::ui::WidgetPtr& bar, double hp, double max) {
    if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar.get())) setProgressbarPercent(*b, hp, max);
}
} // namespace

// Marks the hero fallen, clears the slot's energy and locks it. It does not choose what follows:
// decideAfterHeroDeath does that, and it relies on the alive flag being cleared already.
void BattleStageScene::setHeroIsDead(int slot) {
    auto hero = slotHero(t_hero_array, slot);
    if (!hero) return;
    if (player) player->showDamage();
    hero->setIsAlive(false);
    if (skilleffects) skilleffects->resetEnergyValue(slot);
    lockDeadHeroSlot(slot);
}

bool BattleStageScene::getHeroIsAliveBySeq(int slot) const {
    auto hero = slotHero(t_hero_array, slot);
    return hero && hero->getIsAlive();
}

// Not the opposite of getHeroIsAliveBySeq: an empty slot is neither alive nor dead. In a team of
// two, both functions answer false for slot 3.
bool BattleStageScene::getHeroIsDeadBySeq(int slot) const {
    auto hero = slotHero(t_hero_array, slot);
    return hero && !hero->getIsAlive();
}

bool BattleStageScene::isAllDead() const {
    bool any = false;
    for (int slot = 1; slot <= 4; ++slot) {
        if (!slotHero(t_hero_array, slot)) continue;
        any = true;
        if (getHeroIsAliveBySeq(slot)) return false;
    }
    // A team without any hero is not "all dead": with no slot filled this returns false, so it
    // does not set off the revive offer or the defeat.
    return any;
}

std::optional<int> BattleStageScene::checkHeroIsAliveIndex() const {
    for (int slot = 1; slot <= 4; ++slot)
        if (getHeroIsAliveBySeq(slot)) return slot;
    return std::nullopt;
}

// The next hero is the lowest living slot, not the one after the fallen hero. If slot 3 falls
// while 1 and 4 live, slot 1 comes on. Null means nobody is left.
std::shared_ptr<BaseGenerals> BattleStageScene::getNextAliveHero() const {
    auto slot = checkHeroIsAliveIndex();
    return slot ? slotHero(t_hero_array, *slot) : nullptr;
}

// Gathers what a revive needs, so that skills and the paid offer work from the same values.
// shared_from_this requires the scene to be owned by a shared pointer already, so this cannot be
// called from its constructor.
std::shared_ptr<ResurrectionParameter> BattleStageScene::makeResurrectionParameter(int iType) {
    auto p = std::make_shared<ResurrectionParameter>();
    auto self = shared_from_this();
    p->maxhp = teamTotalHp;
    p->obj = player;
    p->id = std::to_string(result_battle_id);
    // The casts give null when a widget is absent or of another type, so these fields, and the
    // small bars below, can be null.
    p->ui_total_blood = std::dynamic_pointer_cast<engine::ui::Text>(heroHpTotal);
    p->ui_cur_blood = std::dynamic_pointer_cast<engine::ui::Text>(heroHpLeft);
    // The bar lives as long as the scene object: an aliasing pointer shares its life.
    p->progressBar = std::shared_ptr<AnimateBar>(self, &playerHpBarObject);
    p->battleObj = self;
    p->time = {g_battleClock.battleTimeMinutes(), g_battleClock.battleTimeSeconds()};
    // The callbacks may be called after the scene is gone; they hold it weakly and then do
    // nothing.
    std::weak_ptr<BattleStageScene> weak = self;
    p->pauseFun = [weak](bool on) {
        if (auto s = weak.lock()) s->setPauseButtonState(on);
    };
    p->timerui = hourglassAtlas;
    p->attBtn = [weak](bool on, bool locked) {
        if (auto s = weak.lock()) s->setOperationPanel(on, locked);
    };
    p->attackEft = attackButtonGlow;
    p->defenseEft = defenseButtonGlow;
    p->iType = iType;
    p->info.battleid = p->id;
    p->info.token = UserData::getInstance().getUserToken();
    const engine::Json& uid = UserData::getInstance().getUserId();
    // The id can be text or another JSON value. Text is taken as it is, because dump() would put
    // quotes around it; the number 42 becomes "42", and null becomes an empty string.
    p->info.userid = uid.is_string() ? uid.get<std::string>() : uid.is_null() ? std::string() : uid.dump();
    for (size_t i = 0; i < 4; ++i)
        p->smallBar[i] = std::dynamic_pointer_cast<engine::ui::LoadingBar>(smallHpBar[i]);
    return p;
}

// Chooses the path after a death from two questions: did the monster fall too, and does any hero
// still live. The monster index counts from 1 here: with three monsters, index 2 is below 3 and
// another one follows, while index 3 is the last. Both `player` and `enemy` must exist.
void BattleStageScene::decideAfterHeroDeath() {
    const int n = int(t_monster_array.size());
    const int i = enemy->getEnemyIndex();
    if (player->monsterAndHeroAllDead) {
        // Cleared as soon as it is read, so that the next death is judged on its own.
        player->monsterAndHeroAllDead = false;
        if (isAllDead())
            handleAllHeroesDead(i < n ? Player::resurrecMosnterMore : Player::resurrecMonsterZero);
        else if (i < n)
            nextHero(Player::switchMonsterDead);
        else {
            // The last monster is dead but a hero lives: the hero is fielded first, and only then
            // is the enemy's end flagged.
            monsterAndHeroAllDeadNextHero();
            g_battleFlags.enemyDeadOver = true;
        }
    } else if (isAllDead()) {
        handleAllHeroesDead();
    } else {
        nextHero();
    }
}

namespace {
// The HP figures of a newly fielded hero: its maximum with the HP-limit buffs, and its slot's HP.
void showFieldedHero(BattleStageScene& s, const std::shared_ptr<BaseGenerals>& hero) {
    // Reads the HP at the player's current hero index, so it is called after changeWeapon. The
    // maximum and the slot's HP differ for a wounded hero: 700 of 1000 stays 700 of 1000 when he
    // comes on.
    if (!hero || !s.player) return;
    const double max = ManagerBattleBuffer::getInstance().getGeneralsHp(hero);
    const double hp = s.getSlotHp(s.player->getHeroIndex());
    setWidgetText(s.heroHpTotal, wholeText(max));
    setWidgetText(s.heroHpLeft, wholeText(hp));
    s.playerHpBarObject.setMaxHp(max);
    s.playerHpBarObject.setHp(hp);
    s.heroMaxHp = max;
}
} // namespace

// Without an argument the player gets switchNormal and the parameter resurrecNormal; a given value
// is used for both. The normal switch makes the hero run in against the same monster, any other
// puts him on idle.
void BattleStageScene::nextHero(std::optional<int> switchType) {
    const int type = switchType.value_or(Player::switchNormal);
    player->setSwitchHeroType(type);
    auto param = makeResurrectionParameter(switchType.value_or(Player::resurrecNormal));
    if (skilleffects) {
        const auto results = skilleffects->setSkillTriggerState(g_enum_n_skill_trigger_state::PLAYER_DIE, param);
        // Skills that act on a death come before the switch. If one of them resurrects, the fallen
        // hero's revive takes over, and fielding another hero as well would clash with it.
        if (SkillSystem::findSkillEffectInfo(results, g_enum_n_skill_effect_type::PLAYER_RESURRECTION)) return;
    }
    player->setHeroIsDead(false);
    setDefenseDisvisible();
    auto next = getNextAliveHero();
    // With nobody alive nothing is fielded; decideAfterHeroDeath sends that case to
    // handleAllHeroesDead before it gets here.
    if (!next) return;
    player->changeWeapon(next, false, true, heroLayer);
    const bool normal = type == Player::switchNormal;
    player->setPlayerStateAndCheckAction(normal ? PlayerState::RUN : PlayerState::IDEL, true);
    showFieldedHero(*this, next);
    enemy->comeOnOver = true;
    enemy->actionId = 1;
    // Only the normal switch moves the hero layer. The run takes 0.8 seconds, and the hero changes
    // to STOP when the move ends. The battle may be given up or the scene gone by then, so both
    // are checked again in the callback.
    if (normal && heroLayer) {
        std::weak_ptr<BattleStageScene> weak = weak_from_this();
        heroLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, {152, 560}),
                                                      engine::CallFunc::create([weak] {
                                                          auto self = weak.lock();
                                                          if (self && self->player && !self->isBattleGivenUp())
                                                              self->player->setPlayerStateAndCheckAction(
                                                                  PlayerState::STOP, true);
                                                      })));
    }
    hidden = false;
    g_battleFlags.g_enemy_play_other_action = false;
    note("hero on " + std::to_string(player->getHeroIndex()) + (normal ? " running" : " idle"));
}

// A shorter nextHero for when the last monster has fallen as well. It fires no death skills,
// starts no run and does not restart the enemy's actions, as no fight follows.
void BattleStageScene::monsterAndHeroAllDeadNextHero() {
    setDefenseDisvisible();
    player->setHeroIsDead(false);
    player->setSwitchHeroType(Player::switchMonsterDead);
    auto next = getNextAliveHero();
    if (!next) return;
    player->changeWeapon(next, false, true, heroLayer);
    showFieldedHero(*this, next);
    note("hero on " + std::to_string(player->getHeroIndex()) + " idle");
}

// Gives the fallen team its chances in order: reviving skills, then the paid offer, then the
// defeat. The controls, the scheduler flag and the pause button are switched off first, so they
// are off while this is being decided.
void BattleStageScene::handleAllHeroesDead(std::optional<int> iType) {
    setOperationPanel(false, false);
    g_battleFlags.g_startScheduler = false;
    setPauseButtonState(false);
    auto param = makeResurrectionParameter(iType.value_or(Player::resurrecNormal));
    note("all fallen " + std::to_string(param->iType));
    if (skilleffects) {
        const auto results = skilleffects->setSkillTriggerState(g_enum_n_skill_trigger_state::PLAYER_DIE, param);
        // Returning here comes before the music is paused, so a revive by skill leaves it playing.
        if (SkillSystem::findSkillEffectInfo(results, g_enum_n_skill_effect_type::PLAYER_RESURRECTION)) return;
    }
    if (soundBattleStatgeInstance) soundBattleStatgeInstance->pauseMusic();
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    // Runs when the offer fails, possibly much later, hence the weak pointer and the check for a
    // battle given up. The armature comes hidden from makeResultArmature, so it has to be shown
    // here.
    auto onFail = [weak] {
        auto self = weak.lock();
        if (!self || self->isBattleGivenUp()) return;
        self->playBattleResultAni("fail");
        setVisible(self->battleResultFailEft);
        self->note("defeat");
    };
    if (showReviveOffer)
        showReviveOffer(param, onFail);
    else
        onFail();
}

// Heals the given hero in its slot, fielded or not, but does nothing while the fielded hero is
// marked dead. A slot at 900 with a maximum of 1000 and an amount of 300 ends at 1000; a negative
// amount leaves the slot's HP unreduced.
void BattleStageScene::addHeroHp(const std::shared_ptr<BaseGenerals>& hero, double amount) {
    if (!player || !hero || player->heroIsDead()) return;
    const int fielded = player->getHeroIndex();
    const double max = ManagerBattleBuffer::getInstance().getGeneralsHp(hero);
    for (int slot = 1; slot <= 4; ++slot) {
        if (slotHero(t_hero_array, slot) != hero || !hero->getIsAlive()) continue;
        double& hp = small_blood_value[size_t(slot - 1)];
        hp = std::min(hp + std::max(0.0, amount), max);
        showSmallBar(smallHpBar[size_t(slot - 1)], hp, max);
        // Only the fielded hero may change the large bar's maximum; healing a waiting hero would
        // otherwise put that hero's maximum on the display.
        if (slot == fielded) {
            player->addHp(amount);
            playerHpBarObject.setMaxHp(max);
            setWidgetText(heroHpTotal, wholeText(max));
        }
    }
    const double cur = getCurHeroHp();
    setWidgetText(heroHpLeft, wholeText(cur));
    playerHpBarObject.setHp(cur);
}

// Brings the displays in line after the maximum has changed, without healing. A slot at 1200 drops
// to 1000 when the maximum falls to 1000, but stays at 1200 when it rises to 1500. Fallen heroes
// are skipped.
void BattleStageScene::refreshHeroHpDisplay() {
    auto& buffs = ManagerBattleBuffer::getInstance();
    for (int slot = 1; slot <= 4; ++slot) {
        auto hero = slotHero(t_hero_array, slot);
        if (!hero || !hero->getIsAlive()) continue;
        const double max = buffs.getGeneralsHp(hero);
        double& hp = small_blood_value[size_t(slot - 1)];
        if (hp > max) hp = max;
        showSmallBar(smallHpBar[size_t(slot - 1)], hp, max);
    }
    const double cur = getCurHeroHp();
    setWidgetText(heroHpLeft, wholeText(cur));
    playerHpBarObject.setHp(cur);
}
