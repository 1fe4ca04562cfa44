/*
 * Runs the monster side of a battle: it stages one monster record at a time, steps it through its
 * behaviour and trades blows with the hero. create loads the assets, changeNextEnemy brings a
 * monster on, and from then on two inputs drive it: animation callbacks, which choose the next
 * action and mark the strike, and the frame update, which plays requested states, resolves the
 * hero's blow and watches the stun and the wave. Blows cross over through values stored on the
 * actors and flags in g_battleFlags, so a value is written before its flag goes up.
 */
#include "game/Enemy.h"

#include <algorithm>
#include <cmath>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/ArmatureDataManager.h"
#include "game/BattleFlags.h"
#include "game/BattleGuide.h"
#include "game/ElementEdge.h"
#include "game/SkillTriggerState.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

std::shared_ptr<Enemy> g_enemyInstance;

void loadEnemyTables() {
    ai_array = MonsterAiTable::load(g_enum_n_json_file_name_id::MONSTER_AI);
    sound_config_array = MonsterSoundConfig::load();
    enemyDefAndHurtEft = EnemyEffectTable::load();
}

namespace {
namespace E = g_enum_n_skill_effect_type;
namespace T = g_enum_n_skill_trigger_state;

constexpr const char* kFrameUpdateKey = "updateEnemyFrame";
constexpr const char* kSkeletonPlayKey = "playEnemyAni";
constexpr int kTintTag = 0x7e17;
constexpr const char* kUnknownKind = "error: 怪物资源类型不存在!!!!";
constexpr double kEps = 1e-6;

// Monster sounds are preloaded and released by "monsterSE/" + name, which reaches the
// file the sound service plays a monster's effect from.
void playEffectMonster(const std::string& name) {
    if (g_sound) g_sound->playEffectMonster(name);
}
void preloadEffectMonster(const std::string& name) {
    if (g_sound) g_sound->preloadEffect("monsterSE/" + name);
}
void unloadEffectMonster(const std::string& name) {
    if (g_sound) g_sound->unloadEffect("monsterSE/" + name);
}

std::string idText(const BaseMonster& m) {
    return std::to_string(m.getId());
}
std::string kindOf(const BaseMonster& m) {
    return trimAll(m.getAniType()).value_or("");
}

// Rounds up what a division by 1.1 or 1.2 leaves a hair above a whole number
// (330 / 1.1 is 299.99999999999994 in binary): such a number is that whole number.
double ceilWhole(double x) {
    return std::ceil(x - 1e-9);
}

// The layer's exit runs the actor's clean-up.
class EnemyLayer : public engine::Layer {
public:
    // Held weakly because the actor holds the layer: a strong pointer here would make the two keep
    // each other alive.
    std::weak_ptr<Enemy> owner;
    void onExit() override {
        engine::Layer::onExit();
        if (auto e = owner.lock()) e->onExit();
    }
};
} // namespace

Enemy::Enemy() {
    neutralSkills.b_record = false;
}

Enemy::~Enemy() = default;

// Gives its callers a skill system in every case: the hero's when there is one, else the actor's
// own. It is looked up on each call, since the hero is held weakly and may be gone.
SkillSystem& Enemy::skills() {
    auto hero = g_heroInstance.lock();
    if (hero && hero->skilleffects) return *hero->skilleffects;
    return neutralSkills;
}

void Enemy::setBehaviour(bool on) {
    g_battleFlags.g_enemy_play_other_action = on;
}

void Enemy::resetBattleValues() {
    defenseTimer = 0;
    startDefenseTimer = false;
    isMonsterDefenseOk = false;
    isMonsterDead = false;
    nextState = false;
    guide_attack_enabled = false;
}

// --- set-up ---

engine::NodePtr Enemy::create(std::vector<std::shared_ptr<BaseMonster>> monsters,
                              const std::shared_ptr<HeroSide>& hero) {
    std::erase(monsters, nullptr);
    currentEnemy = std::move(monsters);
    auto l = std::make_shared<EnemyLayer>();
    // weak_from_this needs the actor to be owned by a shared_ptr already; otherwise the layer
    // would hold an empty pointer and its exit would skip the clean-up.
    l->owner = weak_from_this();
    l->setName("enemyLayer");
    layer = l;
    if (!hero) {
        engine::reportError("ERRORS:  self.g_heroInstance is nil in Enemy Class()");
        return nullptr;
    }
    g_heroInstance = hero;

    if (getBattleGuide().isTutorialBattle()) {
        guideTable = MonsterAiTable::load(g_enum_n_json_file_name_id::GUIDE_MONSTER_AI);
        // The tutorial battle reads its own behaviour table, loaded here. ai_array_ only points at
        // the chosen table, so that table must stay in place while monsters are still to come.
        ai_array_ = &guideTable;
    } else {
        ai_array_ = &ai_array;
    }
    actionId = 1;
    curActionSeq_array.clear();
    soundList.clear();
    enemyIndex = 0;

    auto& armatures = engine::ArmatureDataManager::getInstance();
    enemyTableSize = int(currentEnemy.size());
    for (const auto& m : currentEnemy) {
        const std::string kind = kindOf(*m);
        if (kind == "pavo")
            armatures.addArmatureFileInfo(m->getRes() + ".csb");
        else if (kind != "ossel")
            engine::logInfo("%s (monster %d, kind \"%s\")", kUnknownKind, m->getId(), kind.c_str());
        if (auto* def = enemyDefAndHurtEft.defenseOf(m->getNatureType()))
            armatures.addArmatureFileInfo(def->effectArmatureFile);
    }
    for (std::string_view element : g_enum_s_monster_nature_type::kNames)
        if (auto* hurt = enemyDefAndHurtEft.hurtOf(element)) armatures.addArmatureFileInfo(hurt->effectArmatureFile);
    enemyIndex = 1;

    damageDigitEnemy = DamageDigit::create();

    for (const auto& m : currentEnemy) {
        const MonsterSoundMap* sounds = sound_config_array.find(idText(*m));
        if (!sounds) continue;
        // Monsters may share sounds; keeping each name once means one preload here and one unload
        // for it in onExit.
        for (const auto& [event, sound] : *sounds)
            if (std::find(soundList.begin(), soundList.end(), sound) == soundList.end()) soundList.push_back(sound);
    }
    for (const auto& s : soundList)
        preloadEffectMonster(s);

    resetBattleValues();

    armatures.addArmatureFileInfo(std::string(kAttackPromptFile));
    attackPrompt = engine::Armature::create("point_attack");
    attackPrompt->setPosition(0, 0);
    layer->addChild(attackPrompt, 999999);
    return layer;
}

bool Enemy::hasAnimation(std::string_view name) const {
    if (skeleton) return skeleton->hasAnimation(std::string(name));
    if (pavo) {
        auto data = engine::ArmatureDataManager::getInstance().getAnimationData(pavo->getArmatureName());
        return data && data->findClip(name);
    }
    return false;
}

// Takes over the entry whole or not at all: every action of every sequence is checked before the
// first push. weight_array and actionSeq_array stay parallel, so the index drawn from the weights
// also picks the sequence. On failure both stay empty, as changeNextEnemy left them, and nextAi
// falls back to idle.
bool Enemy::takeBehaviour(const BaseMonster& m) {
    const MonsterAiEntry* entry = ai_array_ ? ai_array_->find(idText(m)) : nullptr;
    if (!entry) {
        engine::logInfo("enemy: monster %d has no behaviour entry; it stands idle", m.getId());
        return false;
    }
    if (!entry->usable()) {
        engine::logInfo("enemy: the behaviour entry of monster %d does not parse (%s); it stands idle", m.getId(),
                        entry->problem.c_str());
        return false;
    }
    for (const auto& s : entry->sequences)
        for (const auto& a : s.actionSeq)
            if (!hasAnimation(a)) {
                engine::logInfo("enemy: monster %d has no animation \"%s\" for its behaviour; it stands idle",
                                m.getId(), a.c_str());
                return false;
            }
    for (const auto& s : entry->sequences) {
        weight_array.push_back(s.weight);
        actionSeq_array.push_back(s.actionSeq);
    }
    return true;
}

// Swaps the monster on stage. The old armature, behaviour and sounds go first, then the new
// armature is built, because takeBehaviour checks animation names against it, and the callbacks
// are set last, once enemy and the battle values belong to the new monster. A null record or the
// one already on stage changes nothing.
void Enemy::changeNextEnemy(const std::shared_ptr<BaseMonster>& monster) {
    if (!monster || monster == enemy) return;
    auto hero = g_heroInstance.lock();
    if (armature) armature->removeFromParent();
    if (defenseEftArmature) defenseEftArmature->removeFromParent();
    armature.reset();
    skeleton.reset();
    pavo.reset();
    defenseEftArmature.reset();
    nextState = false;
    actionId = 1;

    weight_array.clear();
    actionSeq_array.clear();
    curActionSeq_array.clear();
    engine::reseedRandomFromClock();

    const MonsterSoundMap* sounds = sound_config_array.find(idText(*monster));
    curMonster_sound_file_config = sounds ? *sounds : MonsterSoundMap{};
    curMonster_sound_keyFrame_config.clear();
    for (const auto& [event, sound] : curMonster_sound_file_config)
        curMonster_sound_keyFrame_config.push_back(event);

    if (hero) hero->setHeroHurtEftEnemyNature(monster->getNatureType());

    ani_type = kindOf(*monster);
    if (ani_type == "ossel") {
        skeleton =
            engine::SkeletonAnimation::createWithFile(monster->getRes() + ".json", monster->getRes() + ".atlas", 1);
        skeleton->setToSetupPose();
        armature = skeleton;
    } else if (ani_type == "pavo") {
        pavo = engine::Armature::create(monster->getRes());
        armature = pavo;
    } else {
        engine::logInfo("%s (monster %d, kind \"%s\")", kUnknownKind, monster->getId(), ani_type.c_str());
        engine::reportError("ERRORS: enemy self.armature is nil ");
    }
    if (armature) {
        // Stays hidden until the Start event of the entry animation shows it, so it is not seen
        // standing there before it comes on.
        armature->setVisible(false);
        layer->addChild(armature);
    }
    takeBehaviour(*monster);

    if (auto* def = enemyDefAndHurtEft.defenseOf(monster->getNatureType())) {
        defenseEftArmature = engine::Armature::create(def->effectArmatureName);
        defenseEftArmature->setVisible(false);
        layer->addChild(defenseEftArmature, 2);
    }

    n_attack = monster->getAp();
    n_defense = monster->getDp();
    g_battleFlags.enemySelectedAttr = monster->getNatureType();
    n_hp = monster->getHp();
    enemy = monster;
    setAnimationCallback();
}

// Measures the box the hit sparks are placed in and connects the animation events to the actor. It
// runs again before each skeleton clip, so it must bear repeating: the frame update is scheduled
// only when it is not already. The callbacks hold the actor weakly and do nothing once it is gone.
void Enemy::setAnimationCallback() {
    if (!armature) return;
    if (skeleton)
        sparkBox = {skeleton->getBoundingBox().origin.x, skeleton->getBoundingBox().origin.y,
                    skeleton->getContentSize().width, 0};
    else if (pavo)
        sparkBox = {pavo->getBoundingBox().origin.x, pavo->getBoundingBox().origin.y, pavo->getContentSize().width, 0};

    std::weak_ptr<Enemy> self = weak_from_this();
    if (skeleton) {
        skeleton->setStartListener([self](int, const std::string& name) {
            if (auto e = self.lock()) e->onEnemyMovementEvent(EnemyMovementEvent::Start, name);
        });
        skeleton->setCompleteListener([self](int, const std::string& name, int) {
            // The idle animation loops, in the idle state and in a stun alike: its completion
            // is a loop end, as an armature reports it (else a stun's release would wait for
            // an idle loop end that never comes).
            auto e = self.lock();
            if (!e) return;
            const bool loop = name == enemyAniSeq::IDEL || e->enemyCurrentState == enemyState::IDEL;
            e->onEnemyMovementEvent(loop ? EnemyMovementEvent::LoopEnd : EnemyMovementEvent::End, name);
        });
        skeleton->setEventListener([self](int, const std::string&, const engine::SkeletonAnimation::Event& ev) {
            if (auto e = self.lock()) e->onEnemyFrameEvent(ev.name);
        });
    } else if (pavo) {
        pavo->getAnimation().setMovementEventCallFunc(
            [self](engine::Armature*, engine::MovementEventType type, const std::string& name) {
                auto e = self.lock();
                if (!e) return;
                switch (type) {
                case engine::MovementEventType::START:
                    e->onEnemyMovementEvent(EnemyMovementEvent::Start, name);
                    break;
                case engine::MovementEventType::COMPLETE:
                    e->onEnemyMovementEvent(EnemyMovementEvent::End, name);
                    break;
                case engine::MovementEventType::LOOP_COMPLETE:
                    e->onEnemyMovementEvent(EnemyMovementEvent::LoopEnd, name);
                    break;
                }
            });
        pavo->getAnimation().setFrameEventCallFunc([self](engine::Bone*, const std::string& name, int, int) {
            if (auto e = self.lock()) e->onEnemyFrameEvent(name);
        });
    }
    // One frame update for the whole battle: scheduling it again would drop the
    // frame it is due in when this runs from a callback of the same frame.
    if (layer && !layer->isScheduled(kFrameUpdateKey))
        layer->schedule(
            [self](float dt) {
                if (auto e = self.lock()) e->updateEnemyFrame(dt);
            },
            0.0f, kFrameUpdateKey);
}

// --- states and animations ---

void Enemy::setEnemyState(int state) {
    stopAction();
    enemyCurrentState = state;
    // Requests the state's animation; startStateAnimation takes the request once, when the frame
    // update next reaches it. DEAD makes no request because monsterDeadLogic starts the death
    // animation itself.
    isCheckEnemyAction = state != enemyState::DEAD;
}

void Enemy::startStateAnimation() {
    if (!isCheckEnemyAction) return;
    isCheckEnemyAction = false;
    switch (enemyCurrentState) {
    case enemyState::IDEL:
        playEnemyAniByNama(enemyAniSeq::IDEL);
        break;
    case enemyState::ATTACK:
        playEnemyAniByNama(enemyAniSeq::ATTACK_01);
        break;
    case enemyState::DEFENSE:
        playEnemyAniByNama(enemyAniSeq::DEFENSE);
        break;
    case enemyState::HURT:
        playEnemyAniByNama(enemyAniSeq::HURT);
        break;
    case enemyState::COME:
        playEnemyAniByNama(enemyAniSeq::COME_0N);
        break;
    default:
        break;
    }
}

void Enemy::showAttackWarning(std::string_view name) {
    if (attackPrompt && name.substr(0, 4) == "atta") attackPrompt->getAnimation().play("Animation1");
}

// Records the action at once but starts a skeleton clip through a scheduled call, so for a moment
// enemyCurrentAction is ahead of what is seen. An armature clip starts immediately. Only the idle
// animation loops; any other one plays through, and its End event moves the behaviour on.
void Enemy::playEnemyAniByNama(std::string_view nameView) {
    const std::string name(nameView);
    enemyCurrentAction = name;
    if (skeleton && layer) {
        std::weak_ptr<Enemy> self = weak_from_this();
        layer->scheduleOnce(
            [self, name](float) {
                auto e = self.lock();
                if (!e || !e->skeleton) return;
                e->setAnimationCallback();
                e->skeleton->setToSetupPose();
                e->skeleton->setAnimation(1, name, name == enemyAniSeq::IDEL);
                if (name != enemyAniSeq::IDEL && name != enemyAniSeq::COME_0N &&
                    g_battleFlags.g_enemy_play_other_action)
                    e->showAttackWarning(name);
            },
            0.0f, kSkeletonPlayKey);
    } else if (pavo) {
        pavo->getAnimation().play(name, -1, name == enemyAniSeq::IDEL ? 1 : 0);
        if (g_battleFlags.g_enemy_play_other_action) showAttackWarning(name);
    }
}

void Enemy::stopAction() {
    if (armature) armature->stopAllActions();
}

void Enemy::dead() {
    playEnemyAniByNama(enemyAniSeq::DEATH);
}

void Enemy::monsterDeadLogic() {
    SkillSystem& s = skills();
    s.removeBufferByType(1);
    s.resetRoundInfo();
    s.setSkillTriggerState(T::ENEMY_DIE);
    if (monsterPlayDeadTimes != 0) return;
    setEnemyState(enemyState::DEAD);
    dead();
    g_battleFlags.enemyIsStartDead = true;
}

// Plays the idle animation for a stun and drops a running guard, so no blow is blocked meanwhile.
// The state is kept apart from IDEL so that updateEnemyFrame can tell when the stun ends and ask
// for the behaviour to resume. A dead monster is left as it is, with its behaviour off.
void Enemy::setAiVertigo() {
    if (enemyCurrentState == enemyState::DEAD) {
        setBehaviour(false);
        return;
    }
    // An entry run the stun cuts short still counts as ended: the engagement waits for it.
    if (enemyCurrentAction == enemyAniSeq::COME_0N) comeOnOver = true;
    enemyCurrentState = enemyState::VERTIGO;
    startDefenseTimer = false;
    playDef = false;
    playEnemyAniByNama(enemyAniSeq::IDEL);
}

bool Enemy::isEnemyAttack() const {
    return enemyCurrentAction == enemyAniSeq::ATTACK_01 || enemyCurrentAction == enemyAniSeq::ATTACK_02 ||
           enemyCurrentAction == enemyAniSeq::ATTACK_03;
}

void Enemy::ArmaturePause() {
    if (armature) armature->pause();
}

void Enemy::ArmatureResume() {
    if (armature) armature->resume();
}

// --- the behaviour ---

int Enemy::drawHundredths() {
    engine::reseedRandomFromClock();
    // Truncates to whole hundredths, 0.4275 giving 42; the clamp holds the result within 0 to 99
    // even if the random number were 1.
    return std::clamp(int(engine::random01() * 100), 0, 99);
}

// Walks the running sum of the weights until it reaches the draw. With weights 30 and 70, draws 0
// to 30 give index 0 and draws 31 to 99 give index 1. Weights 30 and 40 sum to 70, so a draw of 80
// gives nothing and nextAi stands idle.
std::optional<size_t> Enemy::chooseActionSeq(const std::vector<int>& weights, int ran) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (sum < ran) sum += weights[i];
        if (ran <= sum) return i;
    }
    return std::nullopt;
}

std::optional<size_t> Enemy::getActionSeqId() {
    return chooseActionSeq(weight_array, drawHundredths());
}

// Starts the next action of the current sequence and draws a new sequence when that is empty or
// used up. actionId is the 1-based number of the action to play, and the caller adds 1 afterwards:
// a sequence of three plays 1, 2, 3, and at 4 it goes back to 1 with a new draw.
void Enemy::nextAi() {
    if (enemyCurrentState == enemyState::DEAD) {
        setBehaviour(false);
        return;
    }
    if (curActionSeq_array.empty() || actionId > int(curActionSeq_array.size())) {
        if (!curActionSeq_array.empty()) actionId = 1;
        curActionSeq_array.clear();
        if (auto i = getActionSeqId()) {
            actionSeqId = int(*i) + 1;
            curActionSeq_array = actionSeq_array[*i];
        }
    }
    if (curActionSeq_array.empty() || actionId < 1) {
        // No behaviour, or a draw that no weight reaches: stand idle until the next draw,
        // which starts from the first action (the caller counts this step as one).
        actionId = 0;
        if (enemyCurrentState != enemyState::IDEL || enemyCurrentAction != enemyAniSeq::IDEL) {
            enemyCurrentState = enemyState::IDEL;
            playEnemyAniByNama(enemyAniSeq::IDEL);
        }
        return;
    }
    const std::string action = curActionSeq_array[size_t(actionId - 1)];
    switch (monsterActionKind(action)) {
    case MonsterActionKind::Idle:
        enemyCurrentState = enemyState::IDEL;
        break;
    case MonsterActionKind::Attack: {
        enemyCurrentState = enemyState::ATTACK;
        // keyframe holds the attack's own name: when a frame event of that name arrives,
        // onEnemyFrameEvent lets the strike fall.
        keyframe = action;
        const int n = monsterAttackNumber(action);
        if (n == 0) engine::logInfo("error: 怪物攻击系数参数错误 (\"%s\")", action.c_str());
        monsterAttackFactor = enemy ? enemy->getAttackFactorValue(n) : 0;
        break;
    }
    case MonsterActionKind::Defense:
        // Opens the block window: defenseTimer now adds up the frames' seconds and playDef allows
        // one block, both read by resolveHeroBlow.
        startDefenseTimer = true;
        playDef = true;
        enemyCurrentState = enemyState::DEFENSE;
        break;
    case MonsterActionKind::Other:
        break;
    }
    playEnemyAniByNama(action);
}

// --- handlers ---

void Enemy::onEnemyMovementEvent(EnemyMovementEvent kind, const std::string& name) {
    auto hero = g_heroInstance.lock();
    auto& f = g_battleFlags;
    // One step of the behaviour. The switch and the stun are both asked here, so the branches
    // below only have to set the switch before the step is taken, and the counter moves on only
    // together with nextAi.
    auto behaviourStep = [&] {
        if (f.g_enemy_play_other_action && !skills().isBufferOn(E::ENEMY_VERTIGO)) {
            nextAi();
            ++actionId;
        }
    };
    const bool heroParries = hero && hero->getPlayerSmallState() == PlayerState::PARRY_DEFENSE;

    if (kind == EnemyMovementEvent::LoopEnd) {
        // While the hero parries, the monster idles with its behaviour off; nextState remembers to
        // switch it on again at a loop end after the parry. updateEnemyFrame raises the same mark
        // when a stun ends. A hero starting to die takes precedence over the resume.
        if (heroParries) {
            enemyCurrentState = enemyState::IDEL;
            setBehaviour(false);
            nextState = true;
        } else if (hero && hero->heroStartDead) {
            setBehaviour(false);
        } else if (nextState) {
            nextState = false;
            setBehaviour(true);
        }
        behaviourStep();
        return;
    }

    if (kind == EnemyMovementEvent::Start) {
        if (name == enemyAniSeq::COME_0N && armature) armature->setVisible(true);
        if (name == enemyAniSeq::HURT && getBattleGuide().isTutorialBattleStep(3)) {
            guide_attack_enabled = true;
            playEnemyHurtSparks();
        }
        return;
    }

    if (name == enemyAniSeq::DEATH) {
        if (!hero || !hero->isHeroAllDead()) f.g_dropGold = true;
        if (armature) armature->setVisible(false);
        stopAction();
        setBehaviour(false);
    } else if (name == enemyAniSeq::DEFENSE) {
        startDefenseTimer = false;
        defenseTimer = 0;
        isMonsterDefenseOk = false;
        enemyDefenseType = -1;
    } else if (name == enemyAniSeq::COME_0N) {
        // With the behaviour off, nothing follows the entry by itself, so idle is requested here;
        // its loop ends can then pick the behaviour up once the switch is on.
        if (!f.g_enemy_play_other_action) setEnemyState(enemyState::IDEL);
        comeOnOver = true;
    } else if (name == enemyAniSeq::HURT) {
        guideHurtOver = true;
        turnRedHurt(false);
        if (hero) hero->isHeroKeyFrame = false;
        if (heroParries) {
            setEnemyState(enemyState::IDEL);
            setBehaviour(false);
        } else {
            // Being hurt interrupts the sequence; with the switch on, the step below takes up the
            // action that actionId points to.
            setBehaviour(true);
        }
    }
    behaviourStep();
    // The blow the hero has not resolved by now is dropped, and its strike with it: left pending,
    // the next blow signalled by a skill or the tutorial would be charged against the shields,
    // and a guard would read this strike's HIT results.
    f.isEnemyAttackEvent = false;
    dropStrike();
}

void Enemy::onEnemyFrameEvent(const std::string& rawName) {
    const std::string name = trimAll(rawName).value_or("");
    if (auto it = curMonster_sound_file_config.find(name); it != curMonster_sound_file_config.end())
        playEffectMonster(it->second);
    if (name == "guid_fangyu") guideEenemyEvent = true;
    if (name == "guid_yishanfangyu") guideEenemyEvent_2 = true;
    if (name == enemyAniSeq::ATTACK_01 && getBattleGuide().isTutorialBattleStep(31)) tutorialStrike();
    if (!keyframe.empty() && name == keyframe) monsterStrike();
}

// The order of the steps matters. The tint looks at isHeroKeyFrame before resolveHeroBlow lowers
// it, and the sparks are taken before it as well, so those of a blow landing now appear in the
// next frame. Skill blows leave the queue one a frame, and only after the previous blow has been
// met.
void Enemy::updateEnemyFrame(float dt) {
    if (g_load_update_pause) return;
    auto hero = g_heroInstance.lock();
    turnRedHurt(hero && hero->isHeroKeyFrame);
    startStateAnimation();
    if (startDefenseTimer) defenseTimer += dt;
    if (g_battleFlags.isPlayHurtEffect) {
        g_battleFlags.isPlayHurtEffect = false;
        playEnemyHurtSparks();
    }
    resolveHeroBlow();
    // A skill blow waiting behind another goes to the hero once that one is resolved.
    // A blow the battle scene discarded (the fielded hero at 0 HP) is not met any more.
    if (!g_battleFlags.isEnemyAttackEvent) skillBlow_.reset();
    if (!g_battleFlags.isEnemyAttackEvent && !skillBlowQueue_.empty()) {
        const double next = skillBlowQueue_.front();
        skillBlowQueue_.erase(skillBlowQueue_.begin());
        signalSkillBlow(next);
    }
    const bool stunned = skills().isBufferOn(E::ENEMY_VERTIGO);
    if (stunned && enemyCurrentState != enemyState::VERTIGO)
        setAiVertigo();
    else if (!stunned && enemyCurrentState == enemyState::VERTIGO)
        nextState = true;
    checkEnemyWave();
}

void Enemy::checkEnemyWave() {
    auto& f = g_battleFlags;
    if (!f.g_updateEnemyLevelState) return;
    f.g_updateEnemyLevelState = false;
    auto hero = g_heroInstance.lock();
    // enemyIndex is 1-based: with three monsters it goes 1, 2, 3, and the request after the third
    // finds none left and means victory.
    if (enemyIndex < enemyTableSize) {
        ++enemyIndex;
        f.isFirstEnterScene = true;
        if (armature) armature->setVisible(false);
        setBehaviour(false);
        if (hero) hero->setPlayerStateAndCheckAction(PlayerState::RUN, true);
    } else {
        if (hero) hero->setPlayerStateAndCheckAction(PlayerState::VICTORY, true);
        if (armature) armature->setVisible(false);
        f.g_startScheduler = false;
        setBehaviour(false);
    }
}

void Enemy::onExit() {
    if (layer) {
        layer->unschedule(kFrameUpdateKey);
        layer->unschedule(kSkeletonPlayKey);
    }
    for (const auto& s : soundList)
        unloadEffectMonster(s);
    resetBattleValues();
}

// --- blows ---

const std::string& Enemy::getEnemyAtrr() const {
    return g_battleFlags.enemySelectedAttr;
}

bool Enemy::isToEnemyGrams() const {
    auto hero = g_heroInstance.lock();
    return hero && elementBeats(hero->getCurWeaponAttribu(), getEnemyAtrr());
}

double Enemy::getWeaponAbsorption(int weaponKind) const {
    return enemy ? enemy->getWeaponAbsorbValue(weaponKind) : 0;
}

double Enemy::getNatureAbsorption(int element) const {
    return enemy ? enemy->getNatureAbsorbValue(element) : 0;
}

// Colours the monster red while a hero blow waits to be resolved. A blow that would kill, a
// successful block and the states DEFENSE, COME and DEAD get no red. With 50 in n_hp, a blow of 49
// tints and one of 50 does not.
void Enemy::turnRedHurt(bool pending) {
    auto hero = g_heroInstance.lock();
    if (pending && hero && hero->getEnemyDamageValue() >= n_hp) pending = false;
    if (isMonsterDefenseOk) pending = false;
    if (enemyCurrentState == enemyState::DEFENSE || enemyCurrentState == enemyState::COME ||
        enemyCurrentState == enemyState::DEAD)
        pending = false;
    if (!armature) return;
    if (pending) {
        // A fade to white still running would pull the colour away from red, so it is stopped
        // first.
        armature->stopActionByTag(kTintTag);
        armature->setColor({255, 0, 0});
    } else if (armature->getColor() != engine::Color3B::white() && !armature->getActionByTag(kTintTag)) {
        // One tint back at a time: this runs every frame.
        auto tint = engine::TintTo::create(0.2f, engine::Color3B::white());
        tint->setTag(kTintTag);
        armature->runAction(tint);
    }
}

// Meets the hero's blow once isHeroKeyFrame signals it, in one of three ways: blocked within the
// window, breaking a guard after it, or landing on an unguarded monster. A riposte against a guard
// stays signalled and is tried again each frame.
void Enemy::resolveHeroBlow() {
    auto hero = g_heroInstance.lock();
    if (!hero) return;
    const bool pending = hero->isHeroKeyFrame;
    if (enemyCurrentState == enemyState::DEFENSE) {
        // A riposte waits until the monster leaves its defence.
        if (hero->getPlayerState() == PlayerState::CRITICAL_ATTACK) return;
        if (playDef && pending && defenseTimer <= kBlockWindow + kEps) {
            isMonsterDefenseOk = true;
            startDefenseTimer = false;
            defenseTimer = 0;
            enemyDefenseType = 1;
            if (defenseEftArmature) {
                defenseEftArmature->setPosition(-100, 250);
                defenseEftArmature->setRotation(180);
                defenseEftArmature->setVisible(true);
                defenseEftArmature->getAnimation().play("defense");
            }
            hero->isHeroKeyFrame = false;
            // Needed as well as the timer: defenseTimer was just set back to 0, so without this a
            // second blow in the same guard would be taken for an early one and blocked too.
            playDef = false;
            return;
        }
        if (!pending) return;
        landHeroBlow(*hero);
        turnRedHurt(false);
        startDefenseTimer = false;
        defenseTimer = 0;
        setEnemyState(enemyState::HURT);
        // The hurt animation takes the place of the bare sparks here, so the flag landHeroBlow
        // raised is lowered again.
        g_battleFlags.isPlayHurtEffect = false;
        showEnemyDamage();
        return;
    }
    if (!pending) return;
    landHeroBlow(*hero);
    // Only an idle monster is thrown into its hurt animation. In an attack, a stun or its entry it
    // carries on, and the raised isPlayHurtEffect gives sparks on the next frame instead.
    if (enemyCurrentState == enemyState::IDEL) {
        setEnemyState(enemyState::HURT);
        g_battleFlags.isPlayHurtEffect = false;
    }
    showEnemyDamage();
}

void Enemy::landHeroBlow(HeroSide& hero) {
    hero.isHeroKeyFrame = false;
    auto& f = g_battleFlags;
    raiseStartDamageEnemy(hero.getEnemyDamageValue());
    f.isPlayHurtEffect = true;
    f.startStackScreen = true;
    hero.isUpdateUI = true;
    hero.isStartSetPlayerSmallState = true;
}

void Enemy::playEnemyHurtSparks() {
    for (auto& s : hurtSparks)
        if (s) s->removeFromParent();
    hurtSparks.clear();
    const EnemyEffectInfo* info = enemyDefAndHurtEft.hurtOf(enemyHurtEftNature);
    if (!info || !layer) {
        engine::debugLog("enemy: no hit sparks for element %s", enemyHurtEftNature.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        auto s = engine::Armature::create(info->effectArmatureName);
        s->setVisible(false);
        layer->addChild(s, 1);
        hurtSparks.push_back(s);
    }
    const float x = sparkBox.origin.x, y = sparkBox.origin.y, w = sparkBox.size.width;
    const float x0 = x + w / 3;
    auto pick = [](std::initializer_list<engine::Vec2> points) {
        engine::reseedRandomFromClock();
        return *(points.begin() + engine::randomInt(0, int(points.size()) - 1));
    };
    hurtSparks[0]->setPosition(x0, y);
    hurtSparks[1]->setPosition(pick({{x0 + 64, y}, {x0 + 128, y + 86}, {x0 + 64, y + 172}}));
    hurtSparks[2]->setPosition(pick({{x0 + 64, y + 86}, {x0 + 94, y + 152}, {x0 + 128, y + 132}}));
    auto hero = g_heroInstance.lock();
    const int attack = hero ? hero->getPlayerSmallState() : PlayerState::NONE;
    // COMBO3 shows three sparks, COMBO2 two, any other attack one; the rest stay hidden until the
    // next call clears them.
    const size_t shown = attack == PlayerState::COMBO3 ? 3 : attack == PlayerState::COMBO2 ? 2 : 1;
    for (size_t i = 0; i < shown; ++i) {
        hurtSparks[i]->setVisible(true);
        hurtSparks[i]->getAnimation().play("hurt");
    }
}

void Enemy::showEnemyDamage(std::optional<int> skillKind, std::optional<bool> noSplit) {
    auto hero = g_heroInstance.lock();
    if (!hero || !damageDigitEnemy) return;
    const double value = hero->getEnemyDamageValue();
    std::string_view color = skillKind == g_enum_n_skill_type::HURT_CONTINUE
                                 ? DamageDigitColor::VIOLET
                                 : damageDigitColor(hero->getCurWeaponAttribu(), getEnemyAtrr());
    std::string_view size = damageDigitSizeFor(value);
    engine::Vec2 at{500, 800};
    if (size == DamageDigitSize::SMALL) {
        at = {530, 800};
    } else if (size == DamageDigitSize::BIG) {
        // Centred on the monster: the digits shown, each 48 wide at scale 1.6.
        const float digits = float(std::to_string(static_cast<long long>(mathGetRound(value))).size());
        const float originX = armature ? armature->getWorldPosition().x : 0;
        // 1234 has four digits, 4 x 48 x 1.6 = 307.2 wide, so it starts 153.6 left of the
        // armature's origin.
        at = {originX - digits * 48 * 1.6f / 2, 800};
    }
    double main = value, row = 0;
    int rows = 0;
    // Splits the value between the number and its extra rows, only when noSplit is left out. With
    // 330 at combo 5 in COMBO2 the number shows 300 and one row 30; 360 at combo 11 in COMBO3
    // shows 300 and two rows of 30. Rounding up can make the parts exceed the blow slightly.
    if (!noSplit.has_value()) {
        const int combo = g_battleFlags.attackCombo;
        const int attack = hero->getPlayerSmallState();
        if (combo >= 5 && combo <= 10 && attack == PlayerState::COMBO2) {
            rows = 1;
            row = ceilWhole(value - value / 1.1);
            main = value / 1.1;
        } else if (combo > 10 && attack == PlayerState::COMBO3) {
            rows = 2;
            row = ceilWhole((value - value / 1.2) / 2);
            main = ceilWhole(value / 1.2);
        }
    }
    damageDigitEnemy->setPosition(at);
    damageDigitEnemy->play(main, row, color, size, rows);
}

// What a strike has left after the hero's defence and reductions; it may be 0 or below, and the
// callers deal with that. For example 600 / 1.5 - 50 = 350 attack against (100 x 1.2 + 10) x 1.5 +
// 5 = 200 defence leaves 150; a reduction of 0.2 makes it 120, and a flat 20 less gives 100.
double Enemy::blowDifference(const std::vector<SkillReturnInfo>& results) {
    SkillSystem& s = skills();
    auto hero = g_heroInstance.lock();
    auto m = [&](int type) { return s.getBufferValue(type); };
    const double attack = n_attack / m(E::ENEMY_AP_MULTIPLE_REDUCE) - m(E::ENEMY_AP_POINT_REDUCE);
    double bm = m(E::GENERALS_DP_BASE_MULTIPLE_ADD), dm = m(E::GENERALS_DP_MULTIPLE_ADD);
    // A buffer value of 0 is read as a factor of 1, as it would otherwise wipe out the hero's
    // defence.
    if (bm == 0) bm = 1;
    if (dm == 0) dm = 1;
    const double d = hero ? hero->getHeroDefense() : 0;
    const double defence = (d * bm + m(E::GENERALS_DP_BASE_POINT_ADD)) * dm + m(E::GENERALS_DP_POINT_ADD);
    double reduction = m(E::GENERALS_HURT_PERCENT_REDUCE);
    if (auto r = SkillSystem::findSkillEffectInfo(results, E::GENERALS_HURT_PERCENT_REDUCE)) reduction += r->nValue;
    return (attack - defence) * (1 - reduction) - m(E::GENERALS_HURT_POINT_REDUCE);
}

// A difference of 0 or less counts as 1 before the factors. A difference of 120.7 becomes 120,
// times 1.5 with the element edge makes 180, and that is multiplied by the attack factor; the
// product is not rounded here.
double Enemy::calculationEnemyAttack(const std::vector<SkillReturnInfo>& results) {
    const double difference = blowDifference(results);
    const double base = std::floor(difference <= 0 ? 1 : difference);
    auto hero = g_heroInstance.lock();
    const std::string heroElement = hero ? hero->getCurWeaponAttribu() : std::string(MagicAttribute::NONE);
    double element = 1;
    // Light and dark beat each other, so the order decides: the monster's edge is asked first and
    // gives 1.5.
    if (elementBeats(getEnemyAtrr(), heroElement))
        element = 1.5;
    else if (elementBeats(heroElement, getEnemyAtrr()))
        element = 0.5;
    return base * element * attackFactor();
}

// There is one damage value and one flag towards the hero, so skill blows are handed over one at a
// time. If anything is pending, the blow joins the queue, which updateEnemyFrame empties from the
// front. A value that is not finite is dropped.
void Enemy::raiseSkillBlow(double value) {
    if (!std::isfinite(value)) return;
    if (g_battleFlags.isEnemyAttackEvent || skillBlow_ || !skillBlowQueue_.empty()) {
        skillBlowQueue_.push_back(value);
        return;
    }
    signalSkillBlow(value);
}

// Stores the value, not below 0, ahead of the flag. skillBlow_ marks the pending blow as a
// skill's, which is how heroTakesStrike and calculationDefHurt tell it from a strike.
void Enemy::signalSkillBlow(double value) {
    skillBlow_ = std::max(0.0, value);
    heroDamageValue = *skillBlow_;
    g_battleFlags.isEnemyAttackEvent = true;
}

// Works out what passes the hero's guard. A skill blow is reduced only by the element share; a
// strike loses the shield's part first and then the guard's share. With 100 left after defence and
// 40 taken by a shield, a neutral element and factor 1 let 30 through. A result of 0 shows no
// number and raises no flag.
void Enemy::calculationDefHurt() {
    auto hero = g_heroInstance.lock();
    if (!hero) return;
    if (skillBlow_) {
        // A skill's blow: the guard's share of its own value, by the element edge.
        const double value = *skillBlow_;
        skillBlow_.reset();
        double share = 0.5;
        if (elementBeats(getEnemyAtrr(), hero->getCurWeaponAttribu()))
            share = 0.75;
        else if (elementBeats(hero->getCurWeaponAttribu(), getEnemyAtrr()))
            share = 0.25;
        const double damage = std::floor(value * share);
        if (damage <= 0) return;
        heroDamageValue = damage;
        hero->showDamage();
        g_battleFlags.isShowHeroDamage = true;
        return;
    }
    SkillSystem& s = skills();
    // The guarded strike already fired HIT: its answers stand for the guard too.
    const auto results = strikePending_ ? strikeResults_ : s.setSkillTriggerState(T::HIT);
    // Clearing the mark keeps heroTakesStrike from charging the shields a second time for the same
    // strike.
    strikePending_ = false;
    const double difference = std::max(0.0, blowDifference(results));
    const double passed = std::floor(s.getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, difference));
    const std::string heroElement = hero->getCurWeaponAttribu();
    double guard = 0.5;
    if (elementBeats(getEnemyAtrr(), heroElement))
        guard = 0.75;
    else if (elementBeats(heroElement, getEnemyAtrr()))
        guard = 0.25;
    const double damage = std::floor(passed * guard * attackFactor());
    if (damage <= 0) return;
    heroDamageValue = damage;
    hero->showDamage();
    g_battleFlags.isShowHeroDamage = true;
}

// Settles the value for a blow that meets no guard. A skill blow brings its own value back,
// untouched by the shields; a strike pays the shields once, as the mark is cleared first. With
// neither pending, the stored value stays as it is.
void Enemy::heroTakesStrike() {
    if (skillBlow_) {
        heroDamageValue = *skillBlow_;
        skillBlow_.reset();
        return;
    }
    if (!strikePending_) return;
    strikePending_ = false;
    heroDamageValue = skills().getBufferValueAndHandle(E::GENERALS_HURT_SHIELD_POINT_REDUCE, heroDamageValue);
}

// Decides what becomes of the blow at the attack's key frame. HIT is fired once, before the
// outcome is known, and its results serve the branches below. A forced parry comes ahead of
// invincibility and dodging, and those ahead of turning the blow back; only a blow that passes all
// of them is stored for the hero.
void Enemy::monsterStrike() {
    auto hero = g_heroInstance.lock();
    if (!hero) return;
    SkillSystem& s = skills();
    strikePending_ = false;
    // A skill blow signalled and not yet met waits behind this strike.
    if (skillBlow_) {
        // Both kinds of blow share heroDamageValue and the attack flag, so the strike would
        // overwrite the waiting skill blow; at the front of the queue it keeps its turn before
        // later ones.
        skillBlowQueue_.insert(skillBlowQueue_.begin(), *skillBlow_);
        skillBlow_.reset();
    }
    const auto results = s.setSkillTriggerState(T::HIT);
    const bool dodge = SkillSystem::findSkillEffectInfo(results, E::GENERALS_DODGE).has_value();
    const bool turnedBack =
        SkillSystem::findSkillEffectInfo(results, E::ENEMY_ATTACK_OWN).has_value() || s.isBufferOn(E::ENEMY_ATTACK_OWN);
    const bool forcedParry = s.isBufferOn(E::PLAYER_CHANGE_PARRY_DEFENSE);
    const bool invincible = s.isBufferOn(E::GENERALS_INVINCIBLE);
    if (forcedParry) {
        hero->handleDefParry();
        return;
    }
    if (invincible || dodge) return;
    if (turnedBack) {
        // The blow turned back hurts the monster as a landed hero blow does.
        hero->setEnemyDamageValue(calculationEnemyAttack(results));
        raiseStartDamageEnemy(hero->getEnemyDamageValue());
        showEnemyDamage();
        return;
    }
    // The damage is stored before the blow is signalled; the shields take their part
    // when the blow reaches the hero (heroTakesStrike or the guard), never for a blow
    // that is parried or finds the hero dead.
    heroDamageValue = calculationEnemyAttack(results);
    if (hero->getPlayerSmallState() != PlayerState::PARRY_DEFENSE && hero->getPlayerState() != PlayerState::DEAD) {
        strikePending_ = true;
        // Kept so that calculationDefHurt can reuse them rather than fire HIT twice for one
        // strike.
        strikeResults_ = results;
        g_battleFlags.isEnemyAttackEvent = true;
    }
}

// The scripted strike fires no HIT and sets no pending mark, so heroTakesStrike charges no shields
// for it. The number shows at once, whether or not the hero defends; one who does not is also put
// into HIT right here.
void Enemy::tutorialStrike() {
    auto hero = g_heroInstance.lock();
    if (!hero) return;
    heroDamageValue = calculationEnemyAttack({});
    g_battleFlags.isEnemyAttackEvent = true;
    hero->showDamage();
    if (hero->getPlayerState() != PlayerState::DEFENSE) {
        hero->isStartSetPlayerSmallState = true;
        g_battleFlags.isShowHeroDamage = true;
        hero->setPlayerStateAndCheckAction(PlayerState::HIT, true);
    }
}
