/*
 * Runs the hero side of a battle: puts one hero of the team on stage, turns button presses into
 * attacks and defences, and settles blows in both directions. A state change raises a check,
 * updateActionCheck turns it into an animation request, and the next updateHeroFrame starts it;
 * the skeleton's callbacks then report start, events and end. A hit event works out the damage and
 * leaves it to the enemy actor through isHeroKeyFrame. A monster's blow arrives as
 * isEnemyAttackEvent and is parried, guarded or taken in updateDefenseState.
 */
#include "game/Player.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "ResPath.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/ArmatureDataManager.h"
#include "game/ElementEdge.h"
#include "game/Enemy.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

std::shared_ptr<Player> g_player;
engine::Json hero_sound_effect_config = engine::Json::object();

void loadHeroSoundConfig() {
    hero_sound_effect_config = getJsonData(g_enum_n_json_file_name_id::HERO_SOUND_CONFIG);
    // A table that is not an object becomes an empty one, so lookups by weapon kind find nothing
    // and the heroes fight without sounds.
    if (!hero_sound_effect_config.is_object()) hero_sound_effect_config = engine::Json::object();
}

namespace {
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;
namespace S = PlayerState;

constexpr const char* kFrameUpdateKey = "updateHeroFrame";
constexpr int kTintTag = 0x4e70;
// Battle time is a sum of float frame deltas: a window edge is met within this much.
constexpr double kEps = 1e-6;

// The outcome of the defence in progress. It is one variable for the whole file, not one per
// actor, so the constructor has to reset it for a new battle.
int g_defenseType = defenseType::NONE;

// The hit event and the effect event of each attack animation.
struct AttackEvents {
    std::string_view animation, hit, effectAnimation, effect;
};
// An attack animation left out of this table would be matched against the event names of the
// attack before it, because currentHitEvent and currentEffectEvent fall back on those.
constexpr std::array<AttackEvents, 7> pEftInfo = {{
    {"attack_weak1", "attack_weak1", "attack_weak1", "effect_weak1"},
    {"attack_weak2", "attack_weak2", "attack_weak2", "effect_weak2"},
    {"attack_weak3", "attack_weak3", "attack_weak3", "effect_weak3"},
    {"attack_heavy", "attack_heavy", "attack_heavy", "effect_heavy"},
    {"attack_combo2", "attack_combo2", "attack_combo2", "effect_combo2"},
    {"attack_combo3", "attack_combo3", "attack_combo3", "effect_combo3"},
    {"attack_riposte", "attack_riposte", "attack_riposte", "effect_riposte"},
}};

const AttackEvents* attackEventsOf(std::string_view animation) {
    for (const auto& a : pEftInfo)
        if (a.animation == animation) return &a;
    return nullptr;
}

bool isAniSeqName(std::string_view name) {
    return std::find(playerAniSeq::kAll.begin(), playerAniSeq::kAll.end(), name) != playerAniSeq::kAll.end();
}

double battleConfigNumber(std::string_view object, std::string_view key, double def) {
    const engine::Json* o = jsonMember(g_data_config, object);
    return o ? initJsonField(*o, key, def) : def;
}

// Rounds up what a multiplication leaves a hair above a whole number.
double ceilWhole(double x) {
    // 100 * 1.1 comes out as 110.00000000000001 in a double, which a plain ceil would turn into
    // 111. Taking 1e-9 off first keeps it at 110, while 110.2 still becomes 111.
    return std::ceil(x - 1e-9);
}

// A blow's damage as a whole number: rounded up, and within what an int holds (the buff values
// behind it come from tables and server levels, so it may be huge or not a number at all).
int wholeDamage(double x) {
    const double c = ceilWhole(x);
    // The test is negated so that a NaN, for which c > 0 is false, also ends as 0. The upper bound
    // is checked before the cast because converting a double beyond the range of int is undefined.
    if (!(c > 0)) return 0;
    return c >= 2147483647.0 ? 2147483647 : int(c);
}

// The size band and the x of the digits over the hero.
std::pair<std::string_view, float> heroDigitPlace(double value) {
    // The larger the digits, the further left they start: small ones at x 147, normal ones at 90,
    // the remaining band at 40.
    const std::string_view size = damageDigitSizeFor(value);
    if (size == DamageDigitSize::SMALL) return {size, 147};
    if (size == DamageDigitSize::NORMAL) return {size, 90};
    return {size, 40};
}

// Passes the layer's exit on to the actor's clean-up. The actor holds the layer, so the layer
// holds the actor weakly; a strong pointer back would keep both alive for good.
class HeroLayer : public engine::Layer {
public:
    std::weak_ptr<Player> owner;
    void onExit() override {
        engine::Layer::onExit();
        if (auto p = owner.lock()) p->onExit();
    }
};
} // namespace

Player::Player() {
    neutralSkills.b_record = false;
    g_battleFlags.attackCombo = 0;
    g_battleFlags.playerCurrentState = S::NONE;
    g_defenseType = defenseType::NONE;
}

Player::~Player() = default;

SkillSystem& Player::skills() {
    return skilleffects ? *skilleffects : neutralSkills;
}

std::shared_ptr<Enemy> Player::enemyActor() const {
    // Null while no enemy actor exists, which is why the callers test the result before using it.
    return g_enemyInstance;
}

// --- the team on stage ---

engine::NodePtr Player::create(std::vector<GeneralsPtr> heroes) {
    // This can only shorten the team: six heroes become four, two stay two. Entries may be null,
    // so the loops over holdWeapons skip them.
    heroes.resize(std::min<size_t>(heroes.size(), 4));
    holdWeapons = std::move(heroes);
    auto l = std::make_shared<HeroLayer>();
    // weak_from_this gives an empty pointer unless a shared_ptr already owns the actor. Called on
    // any other actor, create would build a layer whose exit and frame updates never reach it.
    l->owner = weak_from_this();
    layer = l;
    isHeroDead = false;
    heroDigitY = 900;
    heroReviveTimes = 1;
    actionHurtKeyFrame = false;
    monsterAndHeroAllDead = false;
    resurrectionReason = resurrecNone;
    curSwitchType = switchNone;
    initHeroSoundEft();
    registerEffectFile("res/effect/battle/effect_critical.ExportJson");
    registerEffectFile("res/armature/skill/battleScene/change_weapon.csb");
    for (const auto& h : holdWeapons) {
        if (!h) continue;
        if (auto it = h->effects_defense.find(h->getAttributeStringType()); it != h->effects_defense.end())
            registerEffectFile(it->second.effectArmatureFile);
        for (const auto& [nature, eft] : h->effects_hurt) {
            (void)nature;
            registerEffectFile(eft.effectArmatureFile);
        }
    }
    // The first hero present comes on stage. changeWeapon adds his nodes to the layer, so the
    // layer has to exist by now. A team without heroes leaves weapon and skeleton null, and the
    // buttons then do nothing.
    for (const auto& h : holdWeapons) {
        if (h) {
            changeWeapon(h);
            break;
        }
    }
    damageDigitHero = DamageDigit::create();
    for (const auto& s : hero_sound_list)
        if (g_sound) g_sound->preloadEffect(s);
    std::weak_ptr<Player> self = weak_from_this();
    layer->schedule(
        [self](float dt) {
            if (auto p = self.lock()) p->updateHeroFrame(dt);
        },
        0.0f, kFrameUpdateKey);
    return layer;
}

void Player::applyGradeValues(const BaseGenerals& hero) {
    const std::string grade = hero.getGradeTypeString();
    const auto rows = ManagerWeapon::getInstance().getGeneralsEquitmentGradeInfoById(hero.getId());
    // Looks at no more than the first 11 rows; the first one with the hero's grade fills all six
    // values and ends the search.
    for (size_t i = 0; i < rows.size() && i < 11; ++i) {
        const engine::Json& row = *rows[i];
        if (initJsonField(row, "grade", "") != grade) continue;
        cd_attack_energy_speed = initJsonField(row, "attack_speed", 0.0);
        cd_defense_energy_speed = initJsonField(row, "defense_charge", 0.0);
        crit_probability = initJsonField(row, "violence", 0.0);
        monster_dead_add_skill_energy = initJsonField(row, "magic_recover", 0.0);
        kill_monster_recovery_life = initJsonField(row, "health_recover", 0.0);
        defense_duration_times = initJsonField(row, "defense_sustain", 1.0);
        return;
    }
    // A grade the table lacks: the record's own stats stand in, so the hero still fights.
    engine::debugLog("hero %d: no grade row for %s", hero.getId(), grade.c_str());
    cd_attack_energy_speed = hero.getAttackSpeed();
    cd_defense_energy_speed = 3;
    crit_probability = hero.getCrit();
    monster_dead_add_skill_energy = hero.getEnergyRecovery();
    kill_monster_recovery_life = hero.getHpRecovery();
    // This value becomes the time scale of the "defense" animation, where 2 halves its running
    // time and 0 would freeze it, so a value that is not positive is replaced by 1.
    defense_duration_times = hero.getDefenseSustain() > 0 ? hero.getDefenseSustain() : 1;
}

void Player::changeWeapon(const GeneralsPtr& hero, std::optional<bool> revive, std::optional<bool> placed,
                          const engine::NodePtr& par) {
    if (!hero) return;
    // Without a revive argument, asking for the hero already on stage changes nothing. Passing
    // one, true or false, forces the full rebuild, which a hero coming back to life needs.
    if (!revive.has_value() && skeleton && hero == weapon) return;
    if (getPlayerState() != S::REVIVE) {
        g_battleFlags.isClearAttackChargePercent = true;
        g_battleFlags.isResetAttackChargePercent = true;
    }
    const GeneralsPtr previous = weapon;
    // heroIndex counts from 1. It keeps its old value when the hero is not one of the team.
    for (size_t i = 0; i < holdWeapons.size(); ++i)
        if (holdWeapons[i] == hero) heroIndex = int(i) + 1;
    resurrectionMonsterDeadTimes = 0;
    // The battle HP: the record's HP with the HP-limit buffs (the first hero comes on before the
    // skill system is attached, so the buff engine, already initialised, is asked directly).
    if (g_enum_cur_battle_type == g_enum_battle_type::ISTURN_TYPE)
        setHeroMaxHp(ManagerBattleBuffer::getInstance().getGeneralsHp(hero));
    if (skeleton) skeleton->removeFromParent();
    if (attackEffect) attackEffect->removeFromParent();
    if (defenseEffect) defenseEffect->removeFromParent();
    if (hurtEffect_) hurtEffect_->removeFromParent();
    hurtEffect_.reset();
    curGenerals = hero;
    curHeroAttackSpeed = "middle";
    monsterAndHeroAllDead = false;
    applyGradeValues(*hero);

    skeleton = ManagerWeapon::createWeaponWidthArmature(*hero);
    auto shadow = engine::Sprite::create("res/ui/shadow.png");
    if (shadow) {
        shadow->setPosition(0, 10);
        skeleton->addChild(shadow, -1);
    }
    const std::string nature = hero->getAttributeStringType();
    if (auto it = hero->effects_attack.find(nature); it != hero->effects_attack.end()) {
        attackEffect = engine::SkeletonAnimation::createWithFile(it->second.effectArmatureFile,
                                                                 it->second.effectArmatureName + ".atlas", 1);
        attackEffect->setSkin(it->second.effectArmatureName);
    } else {
        // An empty animation stands in for a missing attack effect, so the pointer is not null
        // when it is hidden and added to the layer below.
        attackEffect = std::make_shared<engine::SkeletonAnimation>();
    }
    attackEffect->setVisible(false);
    defenseEffect.reset();
    if (auto it = hero->effects_defense.find(nature); it != hero->effects_defense.end()) {
        defenseEffect = engine::Armature::create(it->second.effectArmatureName);
        defenseEffect->setPosition(50, 0);
        defenseEffect->setVisible(false);
    }
    if (layer) {
        layer->addChild(skeleton);
        layer->addChild(attackEffect);
        if (defenseEffect) layer->addChild(defenseEffect, 2);
    }
    weaponAttributesSelected = nature;
    if (auto e = enemyActor()) e->setEnemyHurtEftNature(nature);
    weaponSelected = hero->getSType();
    curPlaySoundEftList();
    heroAttack = hero->getAttack();
    heroDefense = hero->getDefense();
    setAnimationCallback();
    // With placed true, neither the idle state nor the standby animation is set here, so the new
    // skeleton stands without an animation until one is requested. The parent node moves to the
    // left of its origin just for a normal revival or switch.
    if (placed.value_or(false)) {
        if (par && (resurrectionReason == resurrecNormal || curSwitchType == switchNormal)) par->setPosition(-300, 560);
    } else {
        setPlayerState(S::IDEL);
        pCurMotion = playerAniSeq::STANDBY;
        // This start bypasses the request slot of playAniByName, so the loop flag has to be set by
        // hand. Without it the complete handler could take the end of a standby loop for the end
        // of an action.
        skeletonLooped_ = true;
        skeleton->setAnimation(0, std::string(playerAniSeq::STANDBY), true);
    }
    // The leaving hero's buffs go before the triggers for the new one fire, so those triggers do
    // not meet them.
    if (previous && previous != hero) skills().removeBufferByType(2, previous->getId());
    if (skilleffects) {
        skilleffects->setSkillTriggerState(T::BUFF);
        skilleffects->setSkillTriggerState(T::GENERALS_CHANGE);
    }
    playerSmallState = S::NONE;
    // Changed last: during the triggers above, curGenerals and the stats are already the new
    // hero's, while weapon is still the hero before.
    weapon = hero;
}

void Player::heroDeadLogicState() {
    // The counter is 0 until the first death after a hero comes on stage, so that call alone
    // requests the death animation. Later calls just count on, until changeWeapon sets it back to
    // 0.
    if (resurrectionMonsterDeadTimes == 0) setPlayerStateAndCheckAction(S::DEAD, true);
    ++hero_dead_times;
    ++resurrectionMonsterDeadTimes;
    if (auto e = enemyActor()) e->setEnemyState(enemyState::IDEL);
    g_battleFlags.g_enemy_play_other_action = false;
}

bool Player::isHeroAllDead() const {
    // A team with no heroes in it is not reported as fallen: at least one must be present, and
    // none of them alive.
    bool any = false;
    for (const auto& h : holdWeapons) {
        if (!h) continue;
        any = true;
        if (h->getIsAlive()) return false;
    }
    return any;
}

void Player::showDamage() {
    auto e = enemyActor();
    showDamage(e ? e->getHeroDamageValue() : 0);
}

void Player::showDamage(double value) {
    // The HURT trigger fires before the check for the digit node, so skills hear of the damage
    // even when there is nothing to draw it with. Red digits mean that the monster's element beats
    // the hero's, yellow the reverse, orange neither.
    skills().setSkillTriggerState(T::HURT, value);
    std::string_view color = DamageDigitColor::ORANGE;
    auto e = enemyActor();
    if (isToPlayerGrams())
        color = DamageDigitColor::RED;
    else if (e && e->isToEnemyGrams())
        color = DamageDigitColor::YELLOW;
    const auto [size, x] = heroDigitPlace(value);
    if (!damageDigitHero) return;
    damageDigitHero->setPosition({x, float(heroDigitY)});
    damageDigitHero->playEnemy(value, color, size, 0);
}

void Player::addHp(double value) {
    // No HP changes in this method: the amount is left in n_add_hp_value with the flag raised, and
    // the digits are drawn.
    g_battleFlags.isAddHeroHp = true;
    n_add_hp_value = value;
    const auto [size, x] = heroDigitPlace(value);
    if (!damageDigitHero) return;
    damageDigitHero->setPosition({x, float(heroDigitY)});
    damageDigitHero->play(value, 0, DamageDigitColor::GREEN, size, 0);
}

double Player::getKillMonsterHeroLifeValue() {
    // The buff is a share on top of the base: 200 with a buff of 0.2 gives 240.
    return kill_monster_recovery_life * (1 + skills().getBufferValue(E::GENERALS_HEALTH_RECOVER_PERCENT_ADD));
}

double Player::getCriProbability() {
    return crit_probability + skills().getBufferValue(E::GENERALS_CRIT_PERCENT_ADD);
}

void Player::initHeroSoundEft() {
    hero_sound_list.clear();
    std::vector<std::string> kinds;
    for (const auto& h : holdWeapons) {
        if (!h) continue;
        // Two heroes with the same weapon kind share one set of sounds, so a kind is listed once
        // and its sounds are not preloaded and unloaded twice.
        const std::string kind = h->getSType();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        kinds.push_back(kind);
        const engine::Json* entry = jsonMember(hero_sound_effect_config, kind);
        if (!entry || !entry->is_object()) continue;
        for (const auto& [event, sound] : entry->items()) {
            (void)event;
            const std::string name = initJsonData(sound, "");
            if (!name.empty()) hero_sound_list.push_back(name);
        }
    }
}

void Player::curPlaySoundEftList() {
    hero_selected_soundeft_keyframe.clear();
    hero_selected_soundeft_filename.clear();
    const engine::Json* entry = jsonMember(hero_sound_effect_config, weaponSelected);
    if (!entry || !entry->is_object()) return;
    for (const auto& [event, sound] : entry->items()) {
        // The two lists run in step: onHeroFrameEvent finds the event in the first and plays the
        // sound at the same index of the second. Whatever adds to one must add to the other.
        hero_selected_soundeft_keyframe.push_back(event);
        hero_selected_soundeft_filename.push_back(initJsonData(sound, ""));
    }
}

void Player::registerEffectFile(const std::string& file) {
    if (file.empty()) return;
    auto& store = engine::ArmatureDataManager::getInstance();
    // A file registered already (the login's warm-up) is someone else's to keep.
    if (store.isArmatureFileRegistered(file)) return;
    if (store.addArmatureFileInfo(file)) registeredEffectFiles_.push_back(file);
}

void Player::onExit() {
    // The frame update stops first, so that it does not run on the nodes released below.
    if (layer) layer->unschedule(kFrameUpdateKey);
    // The frame-animation data this battle registered goes with it (the next battle registers its
    // own); what was registered before, by the login's warm-up or other screens, stays. The engine keeps no sprite
    // frames of its own, so there are none to drop.
    for (const auto& file : registeredEffectFiles_)
        engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(file);
    registeredEffectFiles_.clear();
    skeleton.reset();
    attackEffect.reset();
    defenseEffect.reset();
    hurtEffect_.reset();
    criticalEffect_.reset();
    clearReviceTimes();
    for (const auto& s : hero_sound_list)
        if (g_sound) g_sound->unloadEffect(s);
    actionHurtKeyFrame = false;
    monsterAndHeroAllDead = false;
    isHeroDead = false;
    resurrectionReason = resurrecNone;
    curSwitchType = switchNone;
}

// --- input ---

void Player::attackButton() {
    const int big = getPlayerState();
    if (!weapon || !weapon->getIsAlive()) return;
    // Both states are checked because a blow taken outside a defence goes through playHurt
    // directly, which sets the small state to HIT and leaves the big one as it was.
    if (big == S::HIT || playerSmallState == S::HIT) return;
    // A defence can be broken off by an attack only after it has guarded a blow, which is when
    // handleDefDefult sets COMMON_DEFENSE.
    if (big == S::DEFENSE && playerSmallState != S::COMMON_DEFENSE) return;
    if (big == S::DEAD || big == S::CRITICAL_ATTACK) return;
    if (auto e = enemyActor(); e && e->getEnemyState() == enemyState::DEAD) return;
    if (getHeroMaxHp() <= 0) return;
    startAttack();
}

void Player::startAttack() {
    auto& f = g_battleFlags;
    const double breakTime = [&] {
        const engine::Json* c = jsonMember(g_data_config, "battleConfig");
        const engine::Json* times = c ? jsonMember(*c, "attackBreakTimes") : nullptr;
        return times ? initJsonField(*times, curHeroAttackSpeed, 0.0) : 0.0;
    }();
    // A new attack may start from idle, out of a guard, or once the current action has run for the
    // break time of this attack speed. Without a configured break time the limit is 0 and the
    // press passes.
    const bool open = getPlayerActionTimer() + kEps >= breakTime || playerSmallState == S::COMMON_DEFENSE ||
                      getPlayerState() == S::IDEL;
    if (!open) {
        // A press that comes too early starts no attack and still asks for the attack charge to be
        // reset.
        f.isResetAttackChargePercent = true;
        return;
    }
    f.isClearAttackChargePercent = true;
    isDefenseWhenAttack = false;
    if (attackEffect) attackEffect->setVisible(false);
    SkillSystem& s = skills();
    if (f.isAttackEnergyFull) {
        s.setSkillTriggerState(T::ATTACK_HEAVY);
        // A full charge picks the move by the combo count: up to 4 the heavy attack, 5 to 9 the
        // second combo, from 10 on the third. A count of 7 therefore plays "attack_combo2".
        if (f.attackCombo <= 4) {
            setPlayerState(S::ATTACK);
            playHeavyAttackAni();
        } else {
            s.setSkillTriggerState(T::ATTACK_COMBO);
            setPlayerState(S::ATTACK);
            if (f.attackCombo <= 9)
                playCombo2();
            else
                playCombo3();
        }
        setPlayerState(S::ATTACK);
    } else {
        setPlayerState(S::ATTACK);
        const auto weak = s.setSkillTriggerState(T::ATTACK_WEAK);
        // A weak attack turns heavy in two ways: through an effect in the results of this very
        // trigger, or through a buff that is already standing.
        const bool listed = SkillSystem::findSkillEffectInfo(weak, E::PLAYER_ATTACK_WEAK_CHANGE_HEAVY).has_value();
        if (listed) s.setSkillTriggerState(T::ATTACK_HEAVY);
        if (listed || s.isBufferOn(E::PLAYER_ATTACK_WEAK_CHANGE_HEAVY)) {
            playHeavyAttackAni();
            return;
        }
        playNextWeakAttackAnim();
    }
    pLastMotion = pCurMotion;
    resetActionTimer();
}

void Player::playNextWeakAttackAnim() {
    playerSmallState = S::WEAK;
    std::vector<std::string_view> names = {playerAniSeq::ATTACK_WEAK1, playerAniSeq::ATTACK_WEAK2,
                                           playerAniSeq::ATTACK_WEAK3};
    std::string_view pick = names[size_t(engine::randomInt(0, 2))];
    // The same weak attack does not play twice running. When the draw repeats the last one, it is
    // taken out and the draw goes again between the other two, so each of those has a chance of
    // 1/3 + 1/3 * 1/2 = 1/2.
    if (pick == pLastMotion) {
        names.erase(std::find(names.begin(), names.end(), pick));
        pick = names[size_t(engine::randomInt(0, 1))];
    }
    pLastMotion = std::string(pick);
    playAniByName(pick);
}

void Player::playHeavyAttackAni() {
    playerSmallState = S::HEAVY;
    playAniByName(playerAniSeq::ATTACK_HEAVY);
}

void Player::playCombo2() {
    playerSmallState = S::COMBO2;
    playAniByName(playerAniSeq::ATTACK_COMBO2);
}

void Player::playCombo3() {
    playerSmallState = S::COMBO3;
    playAniByName(playerAniSeq::ATTACK_COMBO3);
}

void Player::defenseButton() {
    auto& f = g_battleFlags;
    const int big = getPlayerState();
    if (!weapon || !weapon->getIsAlive()) return;
    // A struck hero can defend again only after the hurt animation has reached its "_hurt" event,
    // which raises actionHurtKeyFrame.
    if (big == S::HIT && !actionHurtKeyFrame) return;
    if (big == S::DEAD) return;
    if (auto e = enemyActor(); e && e->getEnemyState() == enemyState::DEAD) return;
    // An attack can be broken off into a defence only after its hit frame; heroHitFrame raises
    // this flag and startAttack lowers it.
    if (big == S::ATTACK && !isDefenseWhenAttack) return;
    if (!f.isDefenseEnergyFull) return;
    if (big == S::DEFENSE && playerSmallState != S::COMMON_DEFENSE) return;
    // As long as the result stays GUARD, updateDefenseState refuses both the parry and the guard
    // by timing, so a renewed defence has to clear it.
    if (big == S::DEFENSE) setDefenseType(defenseType::NONE);
    startDefense();
}

void Player::startDefense() {
    auto& f = g_battleFlags;
    isStartDefense = true;
    f.isResetAttackChargePercent = true;
    f.isResetDefenseChargePercent = true;
    f.playerCurrentState = S::DEFENSE;
    playAniByName(playerAniSeq::DEFENSE);
}

// --- states ---

void Player::resetActionTimer() {
    // The timer is kept twice, as a number that adds up and as text that getPlayerActionTimer
    // reads, and both must be reset together.
    tempDelay = 0;
    pyrActDelay = "0.0000";
}

void Player::setPlayerState(int state) {
    if (skeleton) {
        skeleton->stopAllActions();
        // Stopping the actions can cut the hurt tint halfway, which would leave the hero reddish,
        // so the colour is put back to white.
        skeleton->setColor(engine::Color3B::white());
    }
    resetActionTimer();
    g_battleFlags.playerCurrentState = state;
}

void Player::setPlayerStateAndCheckAction(int state, bool check) {
    resetActionTimer();
    if (skeleton) skeleton->stopAllActions();
    g_battleFlags.playerCurrentState = state;
    // The flag is only ever raised here: a call with check false does not withdraw a request still
    // waiting from an earlier call.
    if (check) isActionCheck = true;
}

double Player::getPlayerActionTimer() const {
    return std::atof(pyrActDelay.c_str());
}

int Player::getDefenseType() {
    return g_defenseType;
}

void Player::setDefenseType(int t) {
    g_defenseType = t;
}

bool Player::isChangeClothes() const {
    const int big = getPlayerState();
    return big == S::IDEL || big == S::ATTACK;
}

int Player::getHeroIndex() const {
    assert(heroIndex >= 1 && "no hero on stage");
    return heroIndex;
}

void Player::ArmaturePause() {
    if (skeleton) skeleton->pause();
}

void Player::ArmatureResume() {
    if (skeleton) skeleton->resume();
}

void Player::updateSkillEffects(float dt) {
    if (skilleffects) skilleffects->update(dt);
}

void Player::playAniByName(std::string_view name) {
    // pCurMotion changes at once, but the skeleton follows on the next frame update. There is a
    // single request slot, so the last of several calls in one frame wins.
    pCurMotion = std::string(name);
    pendingAnimation_ = pCurMotion;
    hasPendingAnimation_ = true;
}

void Player::setAnimationCallback() {
    if (!skeleton) return;
    std::weak_ptr<Player> self = weak_from_this();
    skeleton->setStartListener([self](int track, const std::string& name) {
        if (auto p = self.lock(); p && track == 0) p->onHeroMovementStart(name);
    });
    // Only an animation that runs to its end reports complete; a replaced one never does.
    skeleton->setCompleteListener([self](int track, const std::string& name, int) {
        // Track 0 carries the hero's own animations. The end of a loop pass is ignored, otherwise
        // standby would be handled as a finished action after every round.
        if (auto p = self.lock(); p && track == 0 && !p->skeletonLooped_) p->onHeroMovementEnd(name);
    });
    skeleton->setEventListener([self](int track, const std::string&, const engine::SkeletonAnimation::Event& e) {
        if (auto p = self.lock(); p && track == 0) p->onHeroFrameEvent(e.name);
    });
}

void Player::playDefenseEffect() {
    // The guard's flash only: the hero's own "defense" runs on through the guard, so the DEF triggers
    // and the end of the defence keep their time.
    if (defenseEffect) {
        defenseEffect->setVisible(true);
        if (auto a = std::dynamic_pointer_cast<engine::Armature>(defenseEffect)) a->getAnimation().play("defense");
    }
}

void Player::updateActionCheck() {
    // One request is served once, by the state the hero has now, which need not be the state he
    // had when the request was made.
    if (!isActionCheck) return;
    switch (getPlayerState()) {
    case S::ATTACK:
        ++g_battleFlags.attackCombo;
        break;
    case S::DEAD:
        playAniByName(playerAniSeq::DEAD);
        break;
    case S::HIT:
        playHurt();
        resetCombo();
        break;
    case S::CRITICAL:
        playCritical();
        break;
    case S::CRITICAL_ATTACK:
        playRiposte();
        break;
    case S::STOP:
        playAniByName(playerAniSeq::STOP);
        break;
    case S::RUN:
        playAniByName(playerAniSeq::RUN);
        break;
    case S::IDEL:
        playAniByName(playerAniSeq::STANDBY);
        break;
    case S::VICTORY:
        playWin();
        break;
    case S::REVIVE:
        playChangeWeaponEft();
        break;
    default:
        break;
    }
    isActionCheck = false;
}

void Player::playIdel() {
    playerSmallState = S::NONE;
    playAniByName(playerAniSeq::STANDBY);
}

void Player::playCritical() {
    g_battleFlags.isPlayBigAttackAni = true;
    playAniByName(playerAniSeq::CRITICAL);
    playCriticalEffect();
}

void Player::playCriticalEffect() {
    // The effect is created at the first critical and then kept, so later ones just replay it.
    if (!criticalEffect_ && layer) {
        criticalEffect_ = engine::Armature::create("effect_critical");
        criticalEffect_->setTag(2);
        layer->addChild(criticalEffect_, 2);
    }
    if (criticalEffect_) criticalEffect_->getAnimation().play("effect_critical");
}

void Player::playRiposte() {
    // The riposte passes as a heavy attack for the skill energy, while its damage factor of 1.5
    // goes by isRiposteAttack.
    playerSmallState = S::HEAVY;
    playAniByName(playerAniSeq::ATTACK_RIPOSTE);
    ++beatBack;
}

void Player::playWin() {
    playerSmallState = S::VICTORY;
    playAniByName(playerAniSeq::WIN);
}

void Player::playChangeWeaponEft() {
    playerSmallState = S::REVIVE;
    // The revive flash: its end brings the hero back.
    std::weak_ptr<Player> self = weak_from_this();
    auto eft = engine::Armature::create("change_weapon");
    if (layer) layer->addChild(eft, 200);
    eft->getAnimation().setMovementEventCallFunc(
        [self](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            // The armature also reports other movement events; reacting to those would bring the
            // hero back before the flash is over.
            if (type != engine::MovementEventType::COMPLETE) return;
            if (a) a->removeFromParent();
            if (auto p = self.lock()) p->reviveState();
        });
    // Without the effect's data the hero comes back at once.
    if (!eft->getAnimation().play("change_weapons")) {
        eft->removeFromParent();
        reviveState();
    }
}

void Player::reviveState() {
    auto& f = g_battleFlags;
    f.g_startScheduler = true;
    // The time scale belongs to the scheduler, not to the hero, so this brings everything it runs
    // back to normal speed.
    engine::Director::getInstance().getScheduler().setTimeScale(1);
    f.g_enemy_play_other_action = true;
    isStartSetPlayerSmallState = true;
    if (resurrectionReason == resurrecNormal) setPlayerStateAndCheckAction(S::IDEL, true);
    if (heroReviveParam.attBtn || heroReviveParam.attackEft || heroReviveParam.defenseEft) {
        if (resurrectionReason == resurrecNormal) {
            if (heroReviveParam.attBtn) heroReviveParam.attBtn(true, false);
            if (heroReviveParam.attackEft) heroReviveParam.attackEft->setVisible(true);
            if (heroReviveParam.defenseEft) heroReviveParam.defenseEft->setVisible(true);
        }
    }
    // Cleared last, because the checks above read the reason to tell a normal revival from the
    // others.
    resurrectionReason = resurrecNone;
}

void Player::resertDeefenseState() {
    // A blow whose signal is lowered unresolved never reaches the hero: its strike goes too.
    if (g_battleFlags.isEnemyAttackEvent)
        if (auto e = enemyActor()) e->dropStrike();
    g_battleFlags.isEnemyAttackEvent = false;
    isStartDefense = false;
    defenseTimer = 0;
}

void Player::playHurt() {
    // A "stop" the hurt cuts short still counts as ended: the engagement waits for it.
    if (pCurMotion == playerAniSeq::STOP) heroStopOver = true;
    resetCombo();
    resertDeefenseState();
    g_battleFlags.isResetAttackChargePercent = true;
    playerSmallState = S::HIT;
    playAniByName(playerAniSeq::HURT);
    hurtFlag = 0;
    g_battleFlags.isEnemyAttackEvent = false;
}

void Player::heroHurtEft() {
    g_battleFlags.isResetAttackChargePercent = true;
    // One blow can come here twice, first from updateDefenseState and again when "hurt" starts a
    // frame later. The earlier effect is removed so that two do not lie on top of each other.
    if (hurtEffect_) hurtEffect_->removeFromParent();
    hurtEffect_.reset();
    if (weapon && layer) {
        if (auto it = weapon->effects_hurt.find(heroHurtEftEnemyNature); it != weapon->effects_hurt.end()) {
            hurtEffect_ = engine::Armature::create(it->second.effectArmatureName);
            layer->addChild(hurtEffect_, 1);
            hurtEffect_->setVisible(true);
            hurtEffect_->getAnimation().play("hurt");
        }
    }
    if (!skeleton) return;
    // Stopping by tag cuts the previous tint alone and leaves other actions on the skeleton
    // running. The new tint takes 0.4 s: 0.3 to red and 0.1 back to white.
    skeleton->stopActionByTag(kTintTag);
    auto tint = engine::Sequence::create(engine::TintTo::create(0.3f, {255, 0, 0}),
                                         engine::TintTo::create(0.1f, engine::Color3B::white()));
    tint->setTag(kTintTag);
    skeleton->runAction(tint);
}

// --- animation handlers ---

void Player::onHeroMovementStart(const std::string& name) {
    // The action timer runs from the real start of the animation, not from the button press, so
    // the frame spent waiting in the request slot does not count towards the break time.
    if (getPlayerState() == S::ATTACK) isStartActionTimer = true;
    if (name == playerAniSeq::HURT) {
        isStartActionTimer = true;
        actionHurtKeyFrame = false;
        heroHurtEft();
    } else if (name == playerAniSeq::DEAD) {
        g_battleFlags.g_enemy_play_other_action = false;
        heroStartDead = true;
    } else if (name == playerAniSeq::WIN) {
        if (g_sound && g_sound->isMusicPlaying()) g_sound->stopMusic();
    }
    // A time scale stays on the skeleton until it is set again, so each start sets its own, and
    // animations without a special speed go back to 1.
    if (!skeleton) return;
    // Each slow-down key is named after the other animation; the game has always read them so.
    if (name == playerAniSeq::WIN)
        skeleton->setTimeScale(float(battleConfigNumber("battleScene", "riposteActionSlowMagnification", 1)));
    else if (name == playerAniSeq::ATTACK_RIPOSTE)
        skeleton->setTimeScale(float(battleConfigNumber("battleScene", "winActionSlowMagnification", 1)));
    else if (name == playerAniSeq::DEFENSE)
        skeleton->setTimeScale(float(defense_duration_times));
    else
        skeleton->setTimeScale(1);
}

void Player::onHeroMovementEnd(const std::string& name) {
    auto& f = g_battleFlags;
    if (name == playerAniSeq::DEAD) {
        f.g_enemy_play_other_action = false;
        isHeroDeadOver = true;
    } else if (name == playerAniSeq::CRITICAL) {
        isParryAttack = false;
    } else if (name == playerAniSeq::DEFENSE) {
        defenseTimer = 0;
        f.updateGuide = true;
        guideDefense = true;
    } else if (name == playerAniSeq::WIN) {
        if (skeleton) {
            skeleton->stopAllActions();
            skeleton->pause();
        }
        f.enemyDeadOver = true;
        guideHeroWindOver = true;
    } else if (name == playerAniSeq::STOP) {
        heroStopOver = true;
    } else if (name == playerAniSeq::HURT) {
        guideHurt = true;
        actionHurtKeyFrame = false;
    }
    // A finished action falls back to standby, except when the hero is dead: then the state stays
    // DEAD until something else changes it.
    if (getPlayerState() != S::DEAD) {
        f.playerCurrentState = S::IDEL;
        playIdel();
    }
    isDefenseWhenAttack = false;
    // A blow the enemy actor has not taken up by the end of the animation is withdrawn here.
    if (isAniSeqName(name)) isHeroKeyFrame = false;
    resetActionTimer();
    defenseTimer = 0;
    isStartActionTimer = false;
    isStartDefense = false;
    setDefenseType(defenseType::NONE);
    if (attackEffect) attackEffect->setVisible(false);
}

std::string Player::currentHitEvent() const {
    // When the requested motion is no attack, the name from the last frame event is used. So if an
    // attack has already fired one event and a defence is then requested, its hit event still
    // counts until the skeleton switches.
    const AttackEvents* a = attackEventsOf(pCurMotion);
    return a ? std::string(a->hit) : lastHitEvent_;
}

std::string Player::currentEffectEvent() const {
    const AttackEvents* a = attackEventsOf(pCurMotion);
    return a ? std::string(a->effect) : lastEffectEvent_;
}

void Player::onHeroFrameEvent(const std::string& name) {
    if (weapon && name == weapon->getSType() + "_hurt") actionHurtKeyFrame = true;
    // There is no break, so an event listed more than once plays each of its sounds.
    for (size_t i = 0; i < hero_selected_soundeft_keyframe.size(); ++i)
        if (hero_selected_soundeft_keyframe[i] == name && g_sound)
            g_sound->playEffect(hero_selected_soundeft_filename[i]);
    lastHitEvent_ = currentHitEvent();
    lastEffectEvent_ = currentEffectEvent();
    if (name == lastEffectEvent_ && attackEffect) {
        if (const AttackEvents* a = attackEventsOf(pCurMotion)) {
            attackEffect->setVisible(true);
            attackEffect->setAnimation(1, std::string(a->effectAnimation), false);
        }
    }
    if (name == lastHitEvent_) heroHitFrame();
}

// --- the frame ---

void Player::updateHeroFrame(float dt) {
    // While loading pauses the game, no timer advances and no blow is settled. Otherwise the order
    // matters: last frame's animation request starts first, then state checks may make a new one,
    // and the defence is judged after its timer has advanced.
    if (g_load_update_pause) return;
    if (hasPendingAnimation_ && skeleton) {
        // The change requested last frame; the replaced animation reports no end.
        hasPendingAnimation_ = false;
        setAnimationCallback();
        const bool loop = pendingAnimation_ == playerAniSeq::STANDBY || pendingAnimation_ == playerAniSeq::RUN ||
                          getPlayerState() == S::RUN;
        skeletonLooped_ = loop;
        skeleton->setAnimation(0, pendingAnimation_, loop);
    }
    updateActionCheck();
    addHeroSmallStateEnergy();
    if (isStartActionTimer) {
        tempDelay += dt;
        // Rounding to four decimals can move the value slightly: 0.12346 s reads back as 0.1235.
        // startAttack compares this text value with the break time.
        char text[32];
        std::snprintf(text, sizeof text, "%1.4f", tempDelay);
        pyrActDelay = text;
    }
    if (isStartDefense) defenseTimer += dt;
    updateDefenseState();
    updateGameDate();
    updateSkillEffects(dt);
}

void Player::addHeroSmallStateEnergy() {
    if (!isStartSetPlayerSmallState) return;
    if (g_enum_cur_battle_type == g_enum_battle_type::ISTURN_TYPE) {
        const bool anyAlive =
            std::any_of(holdWeapons.begin(), holdWeapons.end(), [](const GeneralsPtr& h) { return h && h->getIsAlive(); });
        // Returns with the flag still raised, so the energy request waits until a hero of the team
        // is alive again.
        if (!anyAlive) return;
    }
    auto e = enemyActor();
    // The damage taken matters to the energy only when the hero was struck; other moves pass 0.
    const double value = playerSmallState == S::HIT && e ? e->getHeroDamageValue() : 0;
    skills().addWeaponEnergyValue(playerSmallState, value);
    isStartSetPlayerSmallState = false;
}

void Player::takeEnemyBlow() {
    // The blow reaches the hero only now: the shields take their part of it here.
    if (auto e = enemyActor()) e->heroTakesStrike();
}

void Player::updateDefenseState() {
    auto& f = g_battleFlags;
    SkillSystem& s = skills();
    const bool superArmour = s.isBufferOn(E::GENERALS_PA_BODY);
    const bool alive = weapon && weapon->getIsAlive();
    // Goes by the requested motion, not the state: from the frame of the button press a blow
    // counts as met by a defence, even before the skeleton shows it.
    if (pCurMotion == playerAniSeq::DEFENSE) {
        // Fires on every frame of the defence, blow or no blow, and before the buff is read, so a
        // parry buff granted by this trigger already counts.
        s.setSkillTriggerState(T::DEF);
        const bool parryBuff = s.isBufferOn(E::PLAYER_CHANGE_PARRY_DEFENSE);
        if (!f.isEnemyAttackEvent) return;
        const int result = getDefenseType();
        // The earliest part of the defence parries, the part after it guards, and a blow that
        // comes later lands. The tolerance is taken off the parry limit and added to the guard
        // limit, so a blow exactly on the border of the parry window is guarded, provided that the
        // guard window reaches that far.
        if (result != defenseType::GUARD && defenseTimer < kParryWindow - kEps) {
            handleDefParry();
        } else if (result != defenseType::GUARD && result != defenseType::PARRY && defenseTimer <= kGuardWindow + kEps) {
            // With this result set, a second blow in the same defence is neither parried nor
            // guarded by timing; without a parry buff it lands.
            setDefenseType(defenseType::GUARD);
            defenseTimer = kGuardedTimer;
            const auto succeed = s.setSkillTriggerState(T::DEF_SUCCEED);
            if (parryBuff || SkillSystem::findSkillEffectInfo(succeed, E::PLAYER_DEF_CHANGE_PARRY_DEFENSE))
                parryBlow(false); // the guard's DEF_SUCCEED stands for the parry it became
            else
                handleDefDefult();
        } else if (parryBuff) {
            handleDefParry();
        } else if (alive && superArmour) {
            // Under this buff the blow costs its damage but starts no hurt animation, so the
            // defence goes on. The shields come first, because showDamage reads the damage they
            // leave.
            takeEnemyBlow();
            f.isShowHeroDamage = true;
            f.isEnemyAttackEvent = false;
            showDamage();
        } else {
            takeEnemyBlow();
            // The hurt animation is only requested here. The blow's signal stays up until playHurt
            // lowers it on the next frame, where updateActionCheck runs ahead of this method, so
            // the same blow is not taken twice.
            setPlayerStateAndCheckAction(S::HIT, true);
            isStartSetPlayerSmallState = true;
            f.isShowHeroDamage = true;
            showDamage();
            setDefenseType(defenseType::NONE);
        }
        return;
    }
    if (!f.isEnemyAttackEvent) return;
    const int big = getPlayerState();
    // A blow that finds the hero dead never reaches a shield.
    if (big != S::DEAD && alive)
        takeEnemyBlow();
    else if (auto e = enemyActor())
        e->dropStrike();
    f.isShowHeroDamage = true;
    // Outside a defence the signal is lowered in the same frame, because no later step is sure to
    // do it.
    f.isEnemyAttackEvent = false;
    if (alive && superArmour) {
        showDamage();
    } else if (big == S::HIT && alive) {
        // The hero is already in his hurt state, so the sparks and tint are shown again without
        // restarting the animation.
        showDamage();
        heroHurtEft();
    } else if (big != S::DEAD && alive) {
        showDamage();
        heroHurtEft();
        playHurt();
    }
    isStartSetPlayerSmallState = true;
}

void Player::handleDefParry() {
    parryBlow(true);
}

void Player::parryBlow(bool reportSucceed) {
    auto& f = g_battleFlags;
    SkillSystem& s = skills();
    s.setSkillTriggerState(T::PARRY_DEFENSE);
    if (reportSucceed) s.setSkillTriggerState(T::DEF_SUCCEED);
    playerSmallState = S::PARRY_DEFENSE;
    if (auto e = enemyActor()) {
        // The monster is sent to idle and its behaviour switch goes off, so it does not play on
        // into the hero's critical. The strike is dropped because a parried blow must not cost
        // shield points.
        e->setEnemyState(enemyState::IDEL);
        e->dropStrike();
    }
    f.g_enemy_play_other_action = false;
    isStartSetPlayerSmallState = true;
    f.isEnemyAttackEvent = false;
    setDefenseType(defenseType::PARRY);
    // The check leads to playCritical on the next frame. That leaves the small state alone, so the
    // energy granted then is the parry's.
    setPlayerStateAndCheckAction(S::CRITICAL, true);
    isStartDefense = false;
    isParryAttack = true;
}

void Player::handleDefDefult() {
    auto& f = g_battleFlags;
    // This small state marks a successful guard: attackButton lets an attack break off the
    // defence, and the energy is granted for a guard.
    playerSmallState = S::COMMON_DEFENSE;
    setDefenseType(defenseType::GUARD);
    // The guard's DEF_SUCCEED was reported when it was decided: one report per defended blow.
    isStartSetPlayerSmallState = true;
    f.isEnemyAttackEvent = false;
    isStartDefense = false;
    playDefenseEffect();
    if (auto e = enemyActor()) e->calculationDefHurt();
}

void Player::updateGameDate() {
    if (!isUpdateUI) return;
    auto& f = g_battleFlags;
    // The enemy actor raises the flag for a landed blow, so blocked blows do not lengthen the
    // combo. Being a flag, it adds one per frame at most.
    ++f.attackCombo;
    maxCombo = std::max(maxCombo, f.attackCombo);
    maxAttackCombo = maxCombo;
    isUpdateUI = false;
}

// --- damage to the monster ---

double Player::queryAttackPoint() {
    // The buff engine answers the largest standing bonus plus a pending one-shot one, which that answer
    // uses up. A one-shot bonus the hit frame took before the blow's damage is added back here, so it
    // reaches the blow beside any one-shot bonus that came since, and the standing one counts once.
    return skills().getBufferValue(E::GENERALS_AP_POINT_ADD) + frameOneShotPoint_.value_or(0.0);
}

double Player::equationAttackPoint() {
    // A skill's damage takes the buff engine's answer as it stands; the one-shot bonus a hit frame
    // holds belongs to that frame's blow.
    return skills().getBufferValue(E::GENERALS_AP_POINT_ADD);
}

double Player::damageBase(double apPoint) {
    SkillSystem& s = skills();
    auto e = enemyActor();
    // Attack 200 with both multipliers at 1, no base points and a point bonus of 10 gives 210. The
    // point bonus is added after both multipliers, so they do not enlarge it.
    const double A = (heroAttack * s.getBufferValue(E::GENERALS_AP_BASE_MULTIPLE_ADD) +
                      s.getBufferValue(E::GENERALS_AP_BASE_POINT_ADD)) *
                         s.getBufferValue(E::GENERALS_AP_MULTIPLE_ADD) +
                     apPoint;
    // The reduction divides the defence before the points come off: a defence of 60 with a divisor
    // of 2 and 10 points leaves 20.
    const double D = (e ? e->getEnemyDefense() : 0) / s.getBufferValue(E::ENEMY_DP_MULTIPLE_REDUCE) -
                     s.getBufferValue(E::ENEMY_DP_POINT_REDUCE);
    // An attack that does not exceed the defence still counts as 1, before the absorption factors
    // are applied.
    return A - D > 0 ? A - D : 1;
}

double Player::absorptionSum() {
    SkillSystem& s = skills();
    auto e = enemyActor();
    // Kinds and elements count from 1 and are used as offsets from the first effect constant, so
    // kind 3 reads the sword constant plus 2. The constants must therefore stay consecutive and in
    // this order. The four parts are added, not multiplied.
    const int kind = weapon ? weapon->getType() : 1;
    const int nature = weapon ? weapon->getAttributeType() : 1;
    return (e ? e->getWeaponAbsorption(kind) + e->getNatureAbsorption(nature) : 0) +
           s.getBufferValue(E::ENEMY_WEAPON_ABSORB_SWORD + kind - 1) +
           s.getBufferValue(E::ENEMY_ATTRIBUTE_ABSORB_EARTH + nature - 1);
}

bool Player::isWeakAttack() const {
    return pCurMotion == playerAniSeq::ATTACK_WEAK1 || pCurMotion == playerAniSeq::ATTACK_WEAK2 ||
           pCurMotion == playerAniSeq::ATTACK_WEAK3;
}

int Player::calculateEnemyDamage(const std::vector<SkillReturnInfo>& results) {
    double C = 1;
    // The combo bonus from a skill works only together with the combo steps below. A heavy blow of
    // 100 with a bonus of 0.2 gives 100 * 1.1 * 1.2 = 132 at combo 7 and 144 at combo 12; at combo
    // 4, or for a weak attack, it stays 100.
    if (auto r = SkillSystem::findSkillEffectInfo(results, E::GENERALS_ATTACK_COMBO_HURT_PERCENT_ADD)) C = 1 + r->nValue;
    double d = damageBase(queryAttackPoint()) * absorptionSum();
    const int combo = g_battleFlags.attackCombo;
    if (!isWeakAttack()) {
        if (combo >= 5 && combo <= 9)
            d = d * 1.1 * C;
        else if (combo >= 10)
            d = d * 1.2 * C;
    }
    return wholeDamage(d);
}

int Player::getHeroCurAttack(const std::vector<SkillReturnInfo>& results) {
    // The base is already rounded up before the factor, and the product is rounded again: a
    // riposte from 10.1 becomes 11, then 16.5, then 17.
    const double base = calculateEnemyDamage(results);
    if (isWeakAttack()) return wholeDamage(base * 0.25);
    if (isRiposteAttack()) return wholeDamage(base * 1.5);
    return wholeDamage(base);
}

bool Player::isCrit() {
    // During a hit frame the answer is the one roll made there, so the trigger, the estimate and
    // the damage agree on whether the blow is critical.
    if (frameCrit_) return *frameCrit_;
    engine::reseedRandomFromClock();
    const double r = engine::random01();
    // The draw is cut to thousandths and the probability is given in thousandths too: a value of
    // 50 stands for about 5 in 100 blows.
    const double cut = std::floor(r * 1000 + 1e-7) / 1000;
    return cut <= getCriProbability() * 0.001 + kEps;
}

void Player::heroHitFrame() {
    auto e = enemyActor();
    SkillSystem& s = skills();
    // Judges ahead whether the enemy actor will block this blow, by the same window constant. A
    // blocked blow fires no ENEMY_HURT and heals nobody.
    const bool blocked =
        e && e->enemyCurrentState == enemyState::DEFENSE && e->playDef && e->defenseTimer <= Enemy::kBlockWindow + kEps;
    const auto L2 = s.setSkillTriggerState(T::ATTACK_2);
    // One roll for the whole hit frame: every use below reads this answer.
    const bool crit = isCrit();
    frameCrit_ = crit;
    std::vector<SkillReturnInfo> LC;
    if (crit) LC = s.setSkillTriggerState(T::CRIT);
    // When a skill answers the critical with its own multiplied damage, the normal damage must not
    // be added to it.
    bool takenOver = SkillSystem::findSkillEffectInfo(LC, E::ENEMY_HURT_MULTIPLE).has_value();
    // A one-shot point bonus pending now is used up by this first query; the second answers the
    // standing bonus alone, so their difference is the one-shot part, kept for the blow's damage.
    const double withOneShot = s.getBufferValue(E::GENERALS_AP_POINT_ADD);
    const double standing = s.getBufferValue(E::GENERALS_AP_POINT_ADD);
    frameOneShotPoint_ = std::max(0.0, withOneShot - standing);
    // This is an estimate for the ENEMY_HURT trigger, made without its results. The damage that
    // counts is worked out again below, since those results may carry a combo bonus.
    double V = getHeroCurAttack({}) * (crit ? 1.5 : 1);
    if (SkillSystem::findSkillEffectInfo(L2, E::ENEMY_SECKILL) && e) V = e->getMaxHp();
    std::vector<SkillReturnInfo> LH;
    if (!blocked) LH = s.setSkillTriggerState(T::ENEMY_HURT, V);
    double leech = s.getBufferValue(E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT);
    if (auto r = SkillSystem::findSkillEffectInfo(LH, E::PLAYER_HP_PERCENT_ADD_BY_ENEMY_HURT)) leech += r->nValue;
    const bool killedBySkill = SkillSystem::findSkillEffectInfo(LH, E::ENEMY_SECKILL).has_value();
    const std::string hit = currentHitEvent();
    // Goes by the name of the hit event, so "attack_riposte" does not fire this trigger although
    // its small state is HEAVY.
    if (e && e->enemyCurrentState != enemyState::DEFENSE &&
        (hit.find("_heavy") != std::string::npos || hit.find("_combo") != std::string::npos)) {
        const auto LA = s.setSkillTriggerState(T::ATTACK_HEAVY_ENEMY_HURT);
        if (SkillSystem::findSkillEffectInfo(LA, E::ENEMY_HURT_MULTIPLE)) takenOver = true;
    }
    double damage = 0;
    // When a skill has killed the monster or taken the blow over, damage stays 0 and the value
    // held for the monster is not overwritten.
    if (!killedBySkill && !takenOver) {
        damage = getHeroCurAttack(LH) * (crit ? 1.5 : 1);
        setEnemyDamageValue(damage);
    }
    // The healing is a share of the damage: 300 at 0.1 gives 30. If a skill took the blow over,
    // the damage is 0 and so is the healing.
    if (!blocked && leech > 0 && weapon) s.addBufferHpAdd({weapon}, damage * leech, 1);
    // Both answers are valid for this hit frame alone. Left in place, they would fix the next
    // critical roll and add the one-shot bonus to a later blow.
    frameOneShotPoint_.reset();
    frameCrit_.reset();
    // Raised after the damage value is set, because the enemy actor reads that value when it lands
    // the blow.
    isHeroKeyFrame = true;
    g_battleFlags.isResetAttackChargePercent = true;
    isDefenseWhenAttack = true;
}

int Player::handleEquationEnemyHurtMultiple(const SkillReturnInfo& info) {
    // An effect of another type gives the plain damage, with a factor of 1.
    const double m = info.nEffectType == E::ENEMY_HURT_MULTIPLE ? info.nValue : 1;
    return wholeDamage(damageBase(equationAttackPoint()) * absorptionSum() * m);
}

double Player::handleEquationEnemyHurtMultipleAndCobmoPercent(double a, double b) {
    // The factor grows with the combo: a = 2 and b = 0.1 at a combo of 5 give 2.5. The result is
    // not rounded here.
    return damageBase(equationAttackPoint()) * absorptionSum() * (a + b * g_battleFlags.attackCombo);
}

double Player::handleEquationEnemyHurtMultipleAndGenralsHpReduce(double cost, double k) {
    // The HP the skill costs is shown like a blow from the monster, so it also fires HURT through
    // showDamage before it is paid.
    if (auto e = enemyActor()) e->setHeroDamageValue(cost);
    showDamage(cost);
    skills().payHeroHpCost(cost);
    return damageBase(equationAttackPoint()) * absorptionSum() * k;
}

double Player::handleEquationEnemyFireAttributeHurtPoint(double v) {
    auto e = enemyActor();
    const int nature = weapon ? weapon->getAttributeType() : 1;
    return v * ((e ? e->getNatureAbsorption(2) : 0) * 2 +
                skills().getBufferValue(E::ENEMY_ATTRIBUTE_ABSORB_EARTH + nature - 1));
}

bool Player::isToPlayerGrams() const {
    auto e = enemyActor();
    // The monster's element comes first in the comparison: true means that the hero is at the
    // disadvantage.
    return e && elementBeats(e->getEnemyAtrr(), weaponAttributesSelected);
}

bool Player::isStartShakeSceen() const {
    // Reads the hit event last recorded, not the current motion, so the answer holds after the
    // hero has gone on to another animation. Weak attacks do not shake the scene.
    const std::string hit = lastHitEvent_;
    return hit == "attack_riposte" || hit == "attack_heavy" || hit == "attack_combo2" || hit == "attack_combo3";
}
