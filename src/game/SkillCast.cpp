// The active-skill cut-in and the hero switch, driven by the HUD avatars.
//
// A press on an avatar freezes the whole battle scene; only the nodes of the cut-in or
// switch (and the pressed avatar) are resumed. Every step of the two chains waits for an
// animation's end or frame event; an animation that cannot play (no descriptor, a movement
// or an event it lacks) counts as ended at once, so a chain always reaches its end and the
// battle always resumes.
#include <algorithm>
#include <array>
#include <cmath>

#include "GameGlobal.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "LoadgameUI.h"
#include "game/AnimateBar.h"
#include "game/BattleGuide.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "manager/ManagerBattleBuffer.h"
#include "sound/Sound.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace {
namespace S = g_enum_n_skill_trigger_state;
namespace A = g_enum_n_skill_armature_type;
namespace Q = g_enum_n_skill_armature_play_sequence;
namespace Z = enum_n_node_order;

constexpr const char* kLoop = "Animation1";
constexpr const char* kStroke = "strokes";
constexpr const char* kSwitchMovement = "change_weapons";
// The frame event in the portrait animation at which the heroes change places; changeGenerals
// hangs the second half of the switch on it.
constexpr const char* kSwitchKeyFrame = "guanjianzhen";
constexpr const char* kStandby = "standby";
// Where the portrait flies in from, and where the switch effect plays.
constexpr engine::Vec2 kCastPoint{50, 560};
// A fallback: onAvatarTouchEnded takes the scene's player position instead whenever the battle
// scene still exists.
constexpr engine::Vec2 kSwitchPoint{152, 560};

// An avatar's touch listener: it takes a touch that begins on the avatar and, once it holds
// one, hears the release wherever the finger is lifted (the field or the HUD), as a finger
// lifted off the avatar decides what the press does.
class AvatarTouchNode : public engine::Node {
public:
    bool hitTest(engine::Vec2 worldPoint) const override { return held || engine::Node::hitTest(worldPoint); }
    bool held = false;
};

// The visible area; the director's design size until the game has measured the screen.
engine::Size visibleSize() {
    if (g_size_visible.width > 0 && g_size_visible.height > 0) return g_size_visible;
    return engine::Director::getInstance().getVisibleSize();
}

engine::Vec2 visibleCentre() {
    return {visibleSize().width / 2, visibleSize().height / 2};
}

// Creates the effect hidden. It may be empty when its descriptor was not loaded, so code that
// plays it goes through playMovementOnce or tests isEmpty first.
engine::ArmaturePtr makeSceneArm(const std::string& name) {
    auto a = engine::Armature::create(name);
    setNodeArmatureType(a);
    a->setVisible(false);
    return a;
}

// Plays a movement once; false when it cannot play (the caller then counts it as ended).
bool playMovementOnce(const engine::ArmaturePtr& a, const std::string& movement) {
    if (!a || a->isEmpty()) return false;
    // The last argument is the loop flag: 0 plays the movement once, while the looping HUD effects
    // pass 1.
    return a->getAnimation().play(movement, -1, 0);
}

// Looks the event up in the loaded clip data before anything plays, so that changeGenerals does
// not wait for an event that can never come. A missing armature, clip or event all give false.
bool hasEvent(const engine::ArmaturePtr& a, const std::string& movement, const std::string& event) {
    if (!a || a->isEmpty()) return false;
    auto data = engine::ArmatureDataManager::getInstance().getAnimationData(a->getArmatureName());
    const engine::anim::Clip* clip = data ? data->findClip(movement) : nullptr;
    if (!clip) return false;
    return std::any_of(clip->events.begin(), clip->events.end(), [&](const auto& e) { return e.name == event; });
}

// An empty name when there is no clip. hasEvent then finds nothing under it, and the switch goes
// straight to its key frame step.
std::string firstMovement(const engine::ArmaturePtr& a) {
    if (!a || a->isEmpty()) return {};
    auto data = engine::ArmatureDataManager::getInstance().getAnimationData(a->getArmatureName());
    return data && !data->clips.empty() ? data->clips.front().name : std::string();
}

// A child already under this parent only gets its new order, so a repeated set-up does not detach
// it; a child elsewhere is taken off its old parent first, since a node can have one parent at a
// time.
void addTo(const engine::NodePtr& parent, const engine::NodePtr& child, int z) {
    if (!parent || !child) return;
    if (child->getParent() == parent.get()) {
        child->setLocalZOrder(z);
        return;
    }
    child->removeFromParent();
    parent->addChild(child, z);
}

engine::NodePtr findIn(const engine::NodePtr& root, const std::string& name) {
    return root ? getNodeChildByName(root, name) : nullptr;
}

void setLabel(const engine::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(findIn(root, name))) t->setString(text);
}

std::string wholeText(double v) {
    // Converting an infinite or NaN value to an integer is undefined, so such a value becomes 0.
    // Others are rounded down: 99.7 gives "99".
    if (!std::isfinite(v)) v = 0;
    return std::to_string(static_cast<long long>(std::floor(v)));
}
} // namespace

// --- battle start ---

void SkillEffects::loadArmature() {
    // Must run before initArmature and initWeaponNodes, which create their effects by these names.
    // The switch portrait "change_weapon_2" is absent here because its sheet depends on the
    // incoming hero; changeGenerals loads it at each switch.
    const auto path = [](const char* n) { return getResPathStringSkillBattleSceneArmature(n); };
    loadArmatureJson(path("skill_fullfill"));
    ::loadArmature(path("strokes_1"));
    ::loadArmature(path("skill_halo"));
    ::loadArmature(path("kezhi"));
    loadArmatureCsb(path("change_weapon"));
}

void SkillEffects::initArmature(const engine::NodePtr& root) {
    if (!root) return;
    arm_skill_back_light = makeSceneArm("strokes_1");
    arm_skill_back_light->setPosition(visibleCentre());
    addTo(root, arm_skill_back_light, Z::SKILL_ROLE_BACK);
    // The hero's place on stage, or the screen centre when no skeleton exists yet. For the switch
    // effect this is just a start value, as the switch's key frame positions it again.
    engine::Vec2 heroAt = visibleCentre();
    if (auto p = player.lock(); p && p->getSkeleton()) heroAt = p->getSkeleton()->getWorldPosition();
    arm_skill_halo = makeSceneArm("skill_halo");
    arm_skill_halo->setPosition(heroAt);
    addTo(root, arm_skill_halo, Z::SKILL_HALO);
    arm_change_generals_effets = makeSceneArm("change_weapon");
    arm_change_generals_effets->setPosition(heroAt);
    addTo(root, arm_change_generals_effets, Z::CHANGE_GENERALS_EFFECT);
}

void SkillEffects::createUILayerSkill(const engine::NodePtr& root, double groundY) {
    if (!root) return;
    lay_skill_animation_name = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SKILL_INFO_2);
    // An empty widget takes the place of a layout that failed to load. The later show, hide and
    // fade calls still have a node to work on, and setLabel simply finds no "skill_name" in it.
    if (!lay_skill_animation_name) lay_skill_animation_name = engine::ui::Widget::create();
    lay_skill_animation_name->setAnchorPoint({0.5f, 0.5f});
    lay_skill_animation_name->setPosition(visibleSize().width / 2, float(groundY + 60));
    lay_skill_animation_name->setVisible(false);
    addTo(root, lay_skill_animation_name, Z::SKILL_NAME);
    auto gray = engine::LayerColor::create({0, 0, 0, 180});
    // The shade covers the field above the ground line. The maximum keeps its height at 0 when
    // groundY lies above the visible height, instead of going negative.
    gray->setContentSize({visibleSize().width, std::max(0.0f, visibleSize().height - float(groundY))});
    gray->setPosition(0, float(groundY + 10));
    gray->setVisible(false);
    lay_skill_scene_gray = gray;
    addTo(root, lay_skill_scene_gray, Z::SKILL_SCENE_GRAY);
}

void SkillEffects::initWeaponNodes(const engine::NodePtr& hud, const engine::NodePtr& root) {
    // Finds the first filled slot; 0 means none found so far. Heroes in slots 2 and 4 make slot 2
    // the initial skill index, and an empty team falls back to 1, so the index stays within the
    // arrays.
    int lowest = 0;
    for (int s = 1; s <= 4; ++s) {
        const auto& h = t_basegenerals[size_t(s - 1)];
        if (!h) continue;
        if (!lowest) lowest = s;
        if (auto n = findIn(hud, "skill_buffer_attack_" + std::to_string(s))) n->setVisible(false);
        if (auto n = findIn(hud, "skill_buffer_defense_" + std::to_string(s))) n->setVisible(false);
        const auto& w = weapon_array[size_t(s - 1)];
        if (!w) continue;
        // Loading the cast sound now avoids a file load in the middle of the cut-in, when
        // castEffectAnimation's frame event asks for it.
        if (g_sound && w->getSkill()) g_sound->preloadEffect(w->getSkill()->getSoundName());
        if (const auto& arm = w->getArmSkillEffects()) {
            setNodeArmatureType(arm);
            arm->setVisible(false);
            addTo(root, arm, Z::SKILL_ANIMATION);
        }
    }
    n_touch_skill_index = lowest ? lowest : 1;
    setSkillTriggerState(S::BUFF);
    flushBufferLayerByBaseSkillPackage(nullptr);
    for (int s = 1; s <= 4; ++s) {
        const std::string n = std::to_string(s);
        if (auto mark = findIn(hud, "attack_large_" + n + "_gai")) {
            auto kezhi = makeSceneArm("kezhi");
            kezhi->setName("kezhi");
            // The effect itself is visible and looping from the start; its parent mark is what
            // gets hidden and shown. setShowMonsterAbsorbLight therefore needs to switch the mark
            // alone.
            kezhi->setVisible(true);
            kezhi->setPosition(mark->getContentSize().width / 2, mark->getContentSize().height / 2);
            if (!kezhi->isEmpty()) kezhi->getAnimation().play(kLoop, -1, 1);
            mark->addChild(kezhi);
            mark->setVisible(false);
            absorb_marks[size_t(s - 1)] = mark;
        }
        engine::ui::LoadingBarPtr bar =
            std::dynamic_pointer_cast<engine::ui::LoadingBar>(findIn(hud, "energybar" + n + "_gai_lan"));
        engine::NodePtr glow;
        if (auto holder = findIn(hud, "light_" + n + "_gai")) {
            auto g = makeSceneArm("skill_fullfill");
            g->setName("skill_fullfill");
            if (!g->isEmpty()) g->getAnimation().play(kLoop, -1, 1);
            // It shows once the meter is full.
            const auto& w = weapon_array[size_t(s - 1)];
            g->setVisible(w && w->isFull());
            holder->addChild(g);
            glow = g;
        }
        // A slot without a weapon keeps its bar and glow unattached. Both pointers may also be
        // null here when the HUD lacks those nodes.
        if (weapon_array[size_t(s - 1)]) setWeaponBarEnergy(s, bar, glow);
    }
    for (int s = 1; s <= 4; ++s) {
        // Cleared first, so a slot without a hero holds no portrait. The cut-in accepts null and
        // then begins the cast at once.
        spr_hero_protos[size_t(s - 1)].reset();
        const auto& h = t_basegenerals[size_t(s - 1)];
        if (!h || !root) continue;
        // A hero without his portrait file still gets one: the cut-in and the switch show it.
        const std::string file = getResPathStringHeroProtos(*h);
        auto spr = engine::FileUtils::getInstance().isFileExist(file) ? engine::Sprite::create(file)
                                                                       : engine::Sprite::create();
        // A sprite without a picture has no size. This size keeps the cut-in's centring
        // meaningful, as it subtracts half the portrait's width.
        if (spr->getContentSize().width <= 0) spr->setContentSize({360, 480});
        // Positions now mean the portrait's lower left corner, which skillAnimationEffectRun
        // relies on when it works out the centred x.
        spr->setAnchorPoint({0, 0});
        spr->setPosition(visibleCentre());
        spr->setVisible(false);
        root->addChild(spr, Z::SKILL_ROLE_IMAGE);
        spr_hero_protos[size_t(s - 1)] = spr;
    }
    setSkillTriggerState(S::BUFF);
}

void SkillEffects::weaponOnTouchHandle(const engine::NodePtr& root, const engine::NodePtr& hud) {
    (void)root;
    for (int s = 1; s <= 4; ++s) {
        auto avatar = std::dynamic_pointer_cast<engine::ui::Widget>(findIn(hud, "avatar_" + std::to_string(s) + "_gai"));
        avatars[size_t(s - 1)] = avatar;
        if (!avatar) continue;
        // The avatar does not follow the finger: no move handling, only began, ended and cancelled.
        avatar->setTouchEnabled(false);
        // The listener carries the avatar's name: a finger (or a script) on the avatar reaches it.
        auto listener = std::make_shared<AvatarTouchNode>();
        listener->setName(avatar->getName());
        listener->setContentSize(avatar->getContentSize());
        listener->setTouchEnabled(true);
        listener->setSwallowTouches(true);
        std::weak_ptr<SkillEffects> self = weak_from_this();
        listener->setTouchHandler([self, s](engine::Node* node, engine::TouchPhase phase, const engine::Touch& t) {
            auto fx = self.lock();
            auto* avatarTouch = static_cast<AvatarTouchNode*>(node);
            if (!fx) return false;
            // A paused listener is a frozen battle's: only the pressed avatar is live.
            if (phase == engine::TouchPhase::Began &&
                engine::Director::getInstance().getScheduler().isTargetPaused(node))
                return false;
            switch (phase) {
            case engine::TouchPhase::Began:
                avatarTouch->held = fx->onAvatarTouchBegan(s, t.location);
                return avatarTouch->held;
            case engine::TouchPhase::Ended:
                // Dropped before the release is handled, so the next touch has to hit the avatar
                // itself again rather than being taken anywhere on the screen.
                avatarTouch->held = false;
                fx->onAvatarTouchEnded(s, t.location);
                break;
            case engine::TouchPhase::Cancelled:
                avatarTouch->held = false;
                fx->onAvatarTouchCancelled(s);
                break;
            case engine::TouchPhase::Moved: break;
            }
            return true;
        });
        avatar->addChild(listener, 100);
    }
}

// --- freezing ---

void SkillEffects::freezeBattle() {
    // May be called again while already frozen: a press freezes, and its release freezes anew
    // before a cast or switch. The second call pauses the nodes the press had resumed, so
    // setSkillResume must follow each time.
    frozen_ = true;
    if (auto root = sceneRoot()) setNodePause(root);
    notify("freeze");
}

void SkillEffects::resumeBattle() {
    // The tree is resumed even when frozen_ is false, but "resume" is reported just once per
    // freeze, so repeated calls stay harmless to listeners of the notices.
    if (auto root = sceneRoot()) setNodeResume(root);
    if (frozen_) notify("resume");
    frozen_ = false;
}

// Lets the chosen chain's nodes run inside the frozen scene, so it belongs after freezeBattle,
// never before. For a cast, n_touch_skill_index and arm_skill_effets must already be set, since
// they pick the portrait and effect to resume. Null nodes may be passed, as the switch portrait
// does not exist at the first press.
void SkillEffects::setSkillResume(const engine::NodePtr& avatar, bool isCast) {
    if (isCast) {
        setNodeResume(lay_skill_animation_name);
        setNodeResume(arm_skill_effets);
        setNodeResume(arm_skill_back_light);
        if (n_touch_skill_index >= 1 && n_touch_skill_index <= 4)
            setNodeResume(spr_hero_protos[size_t(n_touch_skill_index - 1)]);
        setNodeResume(arm_skill_halo);
    } else {
        setNodeResume(arm_change_generals_portrait);
        setNodeResume(arm_change_generals_effets);
    }
    setNodeResume(lay_skill_scene_gray);
    setNodeResume(avatar);
}

// --- the avatar's touches ---

bool SkillEffects::onAvatarTouchBegan(int slot, engine::Vec2 point) {
    // Decides whether a press is taken. The refusals come first and change nothing; an accepted
    // press freezes the battle and returns true, which makes the listener hold the finger until
    // its release or cancellation.
    if (slot < 1 || slot > 4) return false;
    auto p = player.lock();
    if (p && !p->isChangeClothes()) return false;
    const auto& hero = t_basegenerals[size_t(slot - 1)];
    if (!hero || !b_weapon_touch_enable || b_skill_animation_doing || !hero->getIsAlive()) return false;
    const BattleGuide& guide = getBattleGuide();
    // These tutorial steps accept a single avatar: slot 1 at step 33 and slot 2 at step 26.
    if (guide.isTutorialBattleStep(33) && slot != 1) return false;
    if (guide.isTutorialBattleStep(26) && slot != 2) return false;
    const auto& avatar = avatars[size_t(slot - 1)];
    if (avatar) {
        // The point is brought into the avatar's own coordinates, so scaling or moving the HUD
        // does not matter. The edges count as inside: on an avatar 100 wide, x = 100 is taken and
        // x = 101 refused.
        const engine::Vec2 local = avatar->convertToNodeSpace(point);
        const engine::Size size = avatar->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    }
    freezeBattle();
    // Whether this becomes a cast or a switch is known only at the release, so the press mainly
    // needs the avatar itself to stay live.
    setSkillResume(avatar, false);
    return true;
}

void SkillEffects::onAvatarTouchCancelled(int) {
    // A cancelled touch chooses nothing, so the freeze made by the press is simply taken back.
    resumeBattle();
}

void SkillEffects::onAvatarTouchEnded(int slot, engine::Vec2 point) {
    // The release chooses by height: above n_scene_bottom_y it is a switch, at or below it a cast.
    // The press has already frozen the battle, so a choice that starts nothing has to resume it,
    // apart from the tutorial steps that wait for another press.
    if (slot < 1 || slot > 4) return;
    const auto hero = t_basegenerals[size_t(slot - 1)];
    if (!hero || b_skill_animation_doing) return;
    // Touches can be turned off between the press and the release; the press then counts for
    // nothing and the battle goes on.
    if (!b_weapon_touch_enable) {
        resumeBattle();
        return;
    }
    const auto& avatar = avatars[size_t(slot - 1)];
    auto root = sceneRoot();
    const BattleGuide& guide = getBattleGuide();
    if (point.y > n_scene_bottom_y) {
        if (guide.isGuideDoing()) {
            auto step = guide.getGuideStepCurent();
            const int index = step ? step->stepIndex : 0;
            // The battle stays frozen with this avatar live, so the player can press it again.
            if (index == 33 || index == 34) return;
            if (index == 23 && slot != 2) return;
        }
        // n_touch_change_generals_index is the slot last brought on stage by a switch or cast. A
        // dead hero, or the one already named by it, starts no switch and falls through to the
        // resume below.
        if (hero->getIsAlive() && slot != n_touch_change_generals_index) {
            // Set before changeGenerals, since the notices at the start and end of the switch
            // report the slot from this index.
            n_touch_change_generals_index = slot;
            setLabel(lay_skill_animation_name, "skill_name", hero->getName());
            freezeBattle();
            setSkillResume(avatar, false);
            engine::Vec2 at = kSwitchPoint;
            if (auto s = battle_scene.lock()) at = s->getPlayerPosition();
            changeGenerals(root, spr_hero_protos[size_t(slot - 1)], at, hero);
            return;
        }
        resumeBattle();
        return;
    }
    if (!isWeaponBarEnergyFull(slot)) {
        resumeBattle();
        return;
    }
    // This step is completed by a switch, in finishSwitch, so a release over the avatar must not
    // start a cast even with a full meter.
    if (guide.isTutorialBattleStep(26)) {
        resumeBattle();
        return;
    }
    // Must come before setSkillResume and the cut-in: castSkill looks the skill up by this index
    // at each later stage, and the meter to empty is chosen by it too.
    n_touch_skill_index = slot;
    const auto& w = weapon_array[size_t(slot - 1)];
    const auto skill = w ? w->getSkill() : nullptr;
    setLabel(lay_skill_animation_name, "skill_name", skill ? skill->getName() : std::string());
    // May be null. castEffectAnimation then reports that it cannot play, and effectEnded applies
    // the skill without a picture.
    arm_skill_effets = w ? w->getArmSkillEffects() : nullptr;
    if (arm_skill_effets && skill) {
        arm_skill_effets->setVisible(false);
        engine::Vec2 at = visibleCentre();
        // MASTER places the effect on the hero and ENEMY on the monster. Other kinds, or an actor
        // without a skeleton, use the screen centre.
        if (skill->getArmatureType() == A::MASTER) {
            if (auto p = player.lock(); p && p->getSkeleton()) at = p->getSkeleton()->getWorldPosition();
        } else if (skill->getArmatureType() == A::ENEMY) {
            if (auto e = enemy.lock(); e && e->getSkeleton()) at = e->getSkeleton()->getWorldPosition();
        }
        arm_skill_effets->setPosition(at);
    }
    freezeBattle();
    setSkillResume(avatar, true);
    if (guide.isGuideDoing()) {
        auto step = guide.getGuideStepCurent();
        if (step && step->stepIndex == 33) {
            getBattleGuide().removeArrow(root.get());
            getBattleGuide().nextGuideStep(root.get());
        }
    }
    // A cast also brings the caster on stage, so the switch index follows. Otherwise, dragging
    // this same avatar upward afterwards would start a switch to the hero already standing there.
    n_touch_change_generals_index = slot;
    if (auto p = player.lock()) {
        p->changeWeapon(hero);
        // The caster now on stage moves while the battle stays frozen.
        setNodeResume(p->getSkeleton());
    }
    // Runs after changeWeapon because it reads the current hero; earlier it would fill the bar
    // with the previous hero's HP.
    setHeroSmallBloodBar();
    skillAnimationEffectRun(root, spr_hero_protos[size_t(slot - 1)], kCastPoint);
}

// --- the switch ---

void SkillEffects::changeGenerals(const engine::NodePtr& root, const engine::NodePtr& portrait, engine::Vec2 point,
                                  const std::shared_ptr<BaseGenerals>& hero) {
    (void)portrait;
    // Starts the switch chain: portrait, key frame that exchanges the heroes, switch effect,
    // finishSwitch. The flag stays set for the whole chain and keeps out new presses and the buff
    // list.
    b_skill_animation_doing = true;
    notify("switch " + std::to_string(n_touch_change_generals_index));
    if (lay_skill_scene_gray) {
        // The previous switch or cut-in faded this layer out, so making it visible is not enough;
        // its opacity has to be restored as well.
        setNodeOpacity(lay_skill_scene_gray, 180);
        lay_skill_scene_gray->setVisible(true);
        lay_skill_scene_gray->setLocalZOrder(Z::SKILL_SCENE_GRAY);
    }
    if (lay_skill_animation_name) {
        lay_skill_animation_name->setVisible(true);
        setNodeOpacity(lay_skill_animation_name, 255);
    }
    auto p = player.lock();
    // Takes the frame events off the leaving hero's skeleton, so an attack cut short by the switch
    // reports nothing more. finishSwitch installs the handlers again.
    if (p && p->getSkeleton()) p->getSkeleton()->setEventListener(nullptr);
    // The portrait animation shows the incoming hero: its sheet's frames are cut from his picture.
    const std::string base = getResPathStringSkillBattleSceneArmature("change_weapon_2");
    // The skin's own portrait where there is one, else the hero's portrait (the same picture).
    std::string image = "res/portrait/" + (hero ? hero->getArmatureSkinName() : std::string());
    // The image path carries no extension, so the test adds ".png" itself while the loader below
    // receives the bare path.
    if (hero && !engine::FileUtils::getInstance().isFileExist(image + ".png"))
        image = "res/portrait/" + hero->getIconName();
    // The sheet has to be loaded before the armature is created from it, because it carries this
    // hero's picture.
    loadArmatureFile(image, getResPathStringSkillBattleSceneArmature("change_weapon_20"), base);
    if (arm_change_generals_portrait) arm_change_generals_portrait->removeFromParent();
    arm_change_generals_portrait = makeSceneArm("change_weapon_2");
    arm_change_generals_portrait->setPosition(visibleCentre());
    arm_change_generals_portrait->setVisible(true);
    addTo(root, arm_change_generals_portrait, Z::SKILL_ROLE_BACK);
    std::weak_ptr<SkillEffects> self = weak_from_this();
    std::weak_ptr<BaseGenerals> incoming = hero;
    const std::string movement = firstMovement(arm_change_generals_portrait);
    // The middle of the switch. The hero changes first, so that the HP display and the notice
    // below describe the newcomer; then the effect plays over him while the shade and the name
    // fade. Actor, hero and this object are held weakly, since it may run long after
    // changeGenerals has returned.
    auto keyFrame = [self, incoming, point] {
        auto fx = self.lock();
        if (!fx) return;
        if (auto pl = fx->player.lock()) {
            pl->changeWeapon(incoming.lock());
            setNodeResume(pl->getSkeleton());
        }
        fx->setHeroSmallBloodBar();
        if (g_sound) g_sound->playEffect("huan_wujiang");
        auto pl = fx->player.lock();
        fx->notify("switch key frame, hero on " + std::to_string(pl && pl->heroIndex >= 1 ? pl->heroIndex : 0));
        const auto& effect = fx->arm_change_generals_effets;
        const bool plays = playMovementOnce(effect, kSwitchMovement);
        if (effect) {
            effect->setVisible(true);
            effect->setPosition(point);
        }
        if (fx->lay_skill_scene_gray) setNodeFadeOut(fx->lay_skill_scene_gray, 0.4f);
        if (fx->lay_skill_animation_name) setNodeFadeOut(fx->lay_skill_animation_name, 0.4f);
        if (!plays) {
            fx->finishSwitch();
            return;
        }
        effect->getAnimation().setMovementEventCallFunc(
            [self](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                // Start and loop events, and the end of another movement, are passed over; just
                // the completed switch movement ends the switch.
                if (type != engine::MovementEventType::COMPLETE || id != kSwitchMovement) return;
                if (auto f = self.lock()) f->finishSwitch();
            });
    };
    // The event is checked before playing, so a portrait lacking it is not started at all: the
    // heroes change at once instead of waiting.
    if (!hasEvent(arm_change_generals_portrait, movement, kSwitchKeyFrame) ||
        !playMovementOnce(arm_change_generals_portrait, movement)) {
        keyFrame();
        return;
    }
    arm_change_generals_portrait->getAnimation().setFrameEventCallFunc(
        [keyFrame](engine::Bone*, const std::string& name, int, int) {
            if (name == kSwitchKeyFrame) keyFrame();
        });
}

void SkillEffects::finishSwitch() {
    if (arm_change_generals_effets) arm_change_generals_effets->setVisible(false);
    if (lay_skill_scene_gray) lay_skill_scene_gray->setVisible(false);
    if (lay_skill_animation_name) lay_skill_animation_name->setVisible(false);
    if (arm_change_generals_portrait) {
        // When the switch effect cannot play, this runs from inside the portrait's own frame
        // event. An action removes the portrait later than the callback, and the parent keeps it
        // alive after our pointer is dropped.
        arm_change_generals_portrait->runAction(engine::RemoveSelf::create());
        arm_change_generals_portrait.reset();
    }
    b_skill_animation_doing = false;
    // The hero's handlers return before the battle resumes, so no animation event of the newcomer
    // passes unheard.
    if (auto p = player.lock()) p->setAnimationCallback();
    resumeBattle();
    notify("switch end " + std::to_string(n_touch_change_generals_index));
    if (getBattleGuide().isTutorialBattleStep(26)) getBattleGuide().nextGuideStep(sceneRoot().get());
}

// --- the cut-in ---

std::shared_ptr<BaseSkill> SkillEffects::castSkill() const {
    // Derived anew on each call instead of being stored, so the cut-in's stages agree as long as
    // the index is unchanged. A slot without a weapon gives null, which the callers treat as
    // nothing to play or apply.
    if (n_touch_skill_index < 1 || n_touch_skill_index > 4) return nullptr;
    const auto& w = weapon_array[size_t(n_touch_skill_index - 1)];
    return w ? w->getSkill() : nullptr;
}

std::string SkillEffects::skillEffectMovement(const BaseSkill& skill) {
    // One package of this type is enough to choose the growing volley. The number rises by one per
    // ten levels: levels 0 to 9 give "wanjian_5", 10 gives "wanjian_6" and 25 gives "wanjian_7". A
    // negative level counts as 0.
    for (const auto& pkg : skill.t_base_skill_page)
        if (pkg && pkg->n_effect_type == g_enum_n_skill_effect_type::GENERALS_ATTACK_COUNT_AND_ENEMY_HURT_POINT_REDUCE)
            return "wanjian_" + std::to_string(5 + std::max(0, skill.getLevel()) / 10);
    return kLoop;
}

void SkillEffects::skillAnimationEffectRun(const engine::NodePtr& root, const engine::NodePtr& portrait,
                                           engine::Vec2 point) {
    (void)root;
    b_skill_animation_doing = true;
    // Cleared once per cast. The effect frame or effectEnded sets it, whichever comes first, which
    // keeps the skill from being applied twice.
    cast_effect_fired_ = false;
    notify("cut-in " + std::to_string(n_touch_skill_index) + " start");
    if (auto s = battle_scene.lock()) s->changeForegroundOrder(int(Z::SCENE_FORE_GROUND));
    if (lay_skill_scene_gray) {
        setNodeOpacity(lay_skill_scene_gray, 180);
        lay_skill_scene_gray->setVisible(true);
        lay_skill_scene_gray->setLocalZOrder(Z::SKILL_SCENE_GRAY);
    }
    if (lay_skill_animation_name) {
        setNodeOpacity(lay_skill_animation_name, 255);
        lay_skill_animation_name->setVisible(true);
    }
    // The caster's frame events must not strike while the cut-in plays; over restores them through
    // setAnimationCallback.
    if (auto p = player.lock(); p && p->getSkeleton()) p->getSkeleton()->setEventListener(nullptr);
    std::weak_ptr<SkillEffects> self = weak_from_this();
    // The portrait flies in over 0.1 s, holds for 1 s and leaves over 0.42 s; the light stroke
    // starts with the flight and the halo 0.24 s after it; the cast follows the portrait's exit.
    auto afterPortrait = [self] {
        if (auto fx = self.lock()) fx->setPlayerEffectsAnimationStart();
    };
    if (portrait) {
        // Stops a flight left over from an earlier cast, whose final step would otherwise start
        // this cast too early.
        portrait->stopAllActions();
        portrait->setPosition(point);
        portrait->setVisible(true);
        setNodeOpacity(portrait, 255);
        // Centres a portrait anchored at its lower left: on a screen 640 wide, a 360 wide portrait
        // stops at 320 - 180 = 140. It leaves to x = 640, just past the right edge, and the cast
        // begins 1.52 s after the start.
        const float cx = visibleSize().width / 2 - portrait->getContentSize().width / 2;
        portrait->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.1f, {cx, point.y}), engine::DelayTime::create(1.0f),
            engine::Spawn::create(engine::MoveTo::create(0.42f, {visibleSize().width, point.y}),
                                  engine::FadeOut::create(0.42f)),
            engine::Hide::create(), engine::CallFunc::create(afterPortrait)));
    }
    if (arm_skill_back_light) {
        arm_skill_back_light->setVisible(true);
        const bool plays = playMovementOnce(arm_skill_back_light, kStroke);
        auto halo = [self] {
            auto fx = self.lock();
            if (!fx || !fx->arm_skill_halo) return;
            fx->arm_skill_halo->setVisible(true);
            // A halo that cannot play would stand still on the screen, so it is hidden again.
            if (!playMovementOnce(fx->arm_skill_halo, kStroke)) fx->arm_skill_halo->setVisible(false);
        };
        // The delay is an action of the light, which setSkillResume keeps running in the frozen
        // scene. If the light cannot play, the halo follows without a delay.
        if (plays)
            arm_skill_back_light->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.24f), engine::CallFunc::create(halo)));
        else
            halo();
    }
    // Nothing else would start the cast, since the normal start is the last action of the
    // portrait.
    if (!portrait) setPlayerEffectsAnimationStart();
}

bool SkillEffects::castEffectAnimation() {
    // Starts the skill effect. False means no end will be reported, so the caller must call
    // effectEnded itself or the cast would never finish.
    const auto skill = castSkill();
    if (!arm_skill_effets || !skill) return false;
    arm_skill_effets->setVisible(true);
    setNodeResume(arm_skill_effets);
    std::weak_ptr<SkillEffects> self = weak_from_this();
    const std::string soundFrame = skill->getEventPlaySoundName();
    const std::string effectFrame = skill->getArmatureEventName();
    const std::string sound = skill->getSoundName();
    auto& anim = arm_skill_effets->getAnimation();
    anim.setFrameEventCallFunc([self, soundFrame, effectFrame, sound](engine::Bone*, const std::string& name, int, int) {
        auto fx = self.lock();
        if (!fx) return;
        // Empty event names are tested first, so an unnamed frame cannot trigger a skill that
        // names none. The sound may repeat with its event, while the skill is applied at the first
        // effect frame.
        if (!soundFrame.empty() && name == soundFrame && g_sound) g_sound->playEffect(sound);
        if (!effectFrame.empty() && name == effectFrame && !fx->cast_effect_fired_) {
            fx->cast_effect_fired_ = true;
            fx->addBuffer();
        }
    });
    anim.setMovementEventCallFunc([self](engine::Armature*, engine::MovementEventType type, const std::string&) {
        if (type != engine::MovementEventType::COMPLETE) return;
        if (auto fx = self.lock()) fx->effectEnded();
    });
    // The handlers are in place before the movement starts, so an event on its first frame is
    // heard.
    if (!playMovementOnce(arm_skill_effets, skillEffectMovement(*skill))) return false;
    return true;
}

bool SkillEffects::castHeroAnimation() {
    // Plays the caster's own movement under the same contract: on false the caller reports step 1.
    // The animation is looked up first, so a hero lacking it keeps his listeners and layer order.
    const auto skill = castSkill();
    auto p = player.lock();
    auto sk = p ? p->getSkeleton() : nullptr;
    if (!skill || !sk || !sk->hasAnimation(skill->getWeaponPlayAnimationName())) return false;
    std::weak_ptr<SkillEffects> self = weak_from_this();
    const std::string name = skill->getWeaponPlayAnimationName();
    // The skeleton's usual start and completion handlers are replaced for the cast, so the normal
    // hero logic does not react to it. over puts them back.
    sk->setStartListener(nullptr);
    sk->setCompleteListener([self, name](int track, const std::string& anim, int) {
        if (track != 0 || anim != name) return;
        if (auto fx = self.lock()) fx->castOrderStep(1);
    });
    // Hero, monster and shade get their cast order here. over returns the two actors to their
    // normal order, and the next cut-in or switch resets the shade's.
    if (p->layer) p->layer->setLocalZOrder(Z::SKILL_PLAYER);
    if (auto e = enemy.lock(); e && e->layer) e->layer->setLocalZOrder(Z::SKILL_ENEMY);
    if (lay_skill_scene_gray) lay_skill_scene_gray->setLocalZOrder(Z::SKILL_SCENE_GRAY_1);
    if (!sk->setAnimation(0, name, false)) return false;
    setNodeResume(sk);
    return true;
}

// The skill effect has ended, or cannot play: a skill whose effect frame never came acts now,
// so that a cast always applies its skill.
void SkillEffects::effectEnded() {
    const auto skill = castSkill();
    // A skill with an empty event name is left to over, which applies it at the end of the cast.
    // Between the two places it is applied once in either case.
    if (skill && !skill->getArmatureEventName().empty() && !cast_effect_fired_) {
        cast_effect_fired_ = true;
        addBuffer();
    }
    castOrderStep(2);
}

// which: 1 the hero's cast animation ended, 2 the skill effect ended. Each start that cannot
// play reports its end at once.
void SkillEffects::castOrderStep(int which) {
    // Advances the cast by cast_pending_, where 1 stands for the hero's animation and 2 for the
    // effect. With MASTER_FIRST it goes from 1 to 2 when the hero ends, then to 0 when the effect
    // ends, and over follows.
    const auto skill = castSkill();
    const int order = skill ? skill->getArmaturePlaySequence() : Q::MASTER_SKILL_SAME;
    // The cast is already finished; a late end report must not run over a second time.
    if (cast_pending_ == 0) return;
    if (order == Q::MASTER_FIRST && which == 1) {
        cast_pending_ = 2;
        if (!castEffectAnimation()) effectEnded();
        return;
    }
    // The mirror case: the effect has ended and the hero follows. If he cannot play, the nested
    // call finds cast_pending_ at 1, reaches the branch below and ends the cast.
    if (order == Q::SKILL_FIRST && which == 2) {
        cast_pending_ = 1;
        if (!castHeroAnimation()) castOrderStep(1);
        return;
    }
    if (order == Q::MASTER_FIRST || order == Q::SKILL_FIRST) {
        cast_pending_ = 0;
        over();
        return;
    }
    // Together: both must have ended.
    cast_pending_ &= ~(which == 1 ? 1 : 2);
    // Both started as 3: the effect ending first leaves 1, and the hero ending then leaves 0. The
    // opposite order passes through 2 with the same result.
    if (cast_pending_ == 0) over();
}

void SkillEffects::setPlayerEffectsAnimationStart() {
    // The second half of the cut-in. It clears away the light, halo and name, then starts
    // whichever animation the skill's play sequence puts first; a missing skill counts as playing
    // both together.
    const auto skill = castSkill();
    if (arm_skill_back_light) arm_skill_back_light->setVisible(false);
    if (arm_skill_halo) arm_skill_halo->setVisible(false);
    if (lay_skill_animation_name) lay_skill_animation_name->setVisible(false);
    const int order = skill ? skill->getArmaturePlaySequence() : Q::MASTER_SKILL_SAME;
    notify("cast " + std::to_string(n_touch_skill_index));
    if (order == Q::MASTER_FIRST) {
        cast_pending_ = 1;
        if (!castHeroAnimation()) castOrderStep(1);
    } else if (order == Q::SKILL_FIRST) {
        cast_pending_ = 2;
        if (!castEffectAnimation()) effectEnded();
    } else {
        // Set before either start, since an animation's end report is ignored while this is 0.
        cast_pending_ = 3;
        // Both are started before a failure is reported. If neither can play, step 1 leaves 2
        // pending and effectEnded takes it to 0, so over still runs once.
        const bool hero = castHeroAnimation();
        const bool effect = castEffectAnimation();
        if (!hero) castOrderStep(1);
        if (!effect && cast_pending_) effectEnded();
    }
}

void SkillEffects::over() {
    std::weak_ptr<SkillEffects> self = weak_from_this();
    // Everything that gives the battle back is kept in this step, which waits for the shade's fade
    // of 0.5 s. Until then the scene stays frozen and new presses are refused.
    auto finish = [self] {
        auto fx = self.lock();
        if (!fx) return;
        if (auto s = fx->battle_scene.lock()) s->changeForegroundOrder(std::nullopt);
        if (fx->arm_skill_effets) fx->arm_skill_effets->setVisible(false);
        fx->resumeBattle();
        auto p = fx->player.lock();
        if (p && p->layer) p->layer->setLocalZOrder(Z::PLAYER);
        if (auto e = fx->enemy.lock(); e && e->layer) e->layer->setLocalZOrder(Z::ENEMY);
        fx->b_skill_animation_doing = false;
        const int slot = fx->n_touch_skill_index;
        // The meter is emptied whether or not the animations could play, since the skill is
        // applied in those cases too.
        if (slot >= 1 && slot <= 4 && fx->weapon_array[size_t(slot - 1)])
            fx->weapon_array[size_t(slot - 1)]->resetEnergyValue();
        const auto skill = fx->castSkill();
        if (skill && skill->getArmatureEventName().empty()) fx->addBuffer();
        if (fx->lay_skill_scene_gray) fx->lay_skill_scene_gray->setVisible(false);
        // The cast replaced whatever the hero was doing; he stands again, ready to defend.
        if (p) {
            // The state is set before the standby animation, and the handlers come last: the cast
            // had replaced the skeleton's listeners, and without them the hero would no longer
            // drive attacks or defence.
            p->setPlayerState(PlayerState::IDEL);
            p->playAniByName(kStandby);
            if (auto sk = p->getSkeleton()) sk->setAnimation(0, kStandby, true);
            p->setAnimationCallback();
        }
        fx->notify("cut-in " + std::to_string(slot) + " end");
    };
    if (lay_skill_scene_gray) {
        // The shade is in the frozen tree, so it must be running for its fade to reach the end;
        // otherwise finish would not be called and the battle would stay frozen.
        setNodeResume(lay_skill_scene_gray);
        setNodeFadeOut(lay_skill_scene_gray, 0.5f, finish);
    } else {
        finish();
    }
}

void SkillEffects::addBuffer() {
    notify("initiative " + std::to_string(n_touch_skill_index));
    // Applying the skill means entering this trigger state. n_touch_skill_index must still name
    // the caster, which holds because new presses are refused during the cast.
    setSkillTriggerState(S::INITIATIVE_SKILL);
}

// --- HUD state ---

void SkillEffects::setWeaponTouchEnable(bool on) {
    SkillSystem::setWeaponTouchEnable(on);
    // Read both at the press and at the release, so turning it off also stops a press already
    // held.
    b_weapon_touch_enable = on;
}

void SkillEffects::setShowMonsterAbsorbLight(bool on) {
    SkillSystem::setShowMonsterAbsorbLight(on);
    auto s = battle_scene.lock();
    auto e = enemy.lock();
    if (!s || !e) return;
    const int index = e->getEnemyIndex();
    // Monsters are counted from 1. An index outside the array, or an empty place in it, leaves the
    // marks as they are.
    if (index < 1 || size_t(index) > s->t_monster_array.size()) return;
    if (const auto& m = s->t_monster_array[size_t(index - 1)]) setShowMonsterAbsorbLight(*m);
}

// Marks the heroes whose weapon kind has the highest absorb value among the kinds fielded. With
// values 10, 30, 30 and 5 for kinds 1 to 4 and heroes of kinds 1 and 3, kind 2 is passed over,
// kind 3 sets the mark at 30, and kind 1 at 10 ends the search.
void SkillEffects::setShowMonsterAbsorbLight(const BaseMonster& monster) {
    std::array<std::pair<double, int>, 4> kinds;
    for (int k = 1; k <= 4; ++k) kinds[size_t(k - 1)] = {monster.getWeaponAbsorbValue(k), k};
    for (const auto& m : absorb_marks)
        if (m) m->setVisible(false);
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::array<bool, 4> marked{};
    std::optional<double> found;
    for (const auto& [value, kind] : kinds) {
        // Equal values go on, so kinds tied for the best are all marked; the first lower value
        // ends the search because the list is sorted downwards.
        if (found && value < *found) break;
        bool any = false;
        for (size_t s = 0; s < 4; ++s) {
            const auto& h = t_basegenerals[s];
            // No early exit here: several heroes may carry the same kind, and each of their slots
            // is marked.
            if (h && h->getType() == kind) {
                marked[s] = true;
                any = true;
            }
        }
        if (any && !found) found = value;
    }
    std::string text;
    for (size_t s = 0; s < 4; ++s) {
        if (!marked[s]) continue;
        if (absorb_marks[s]) absorb_marks[s]->setVisible(true);
        text += (text.empty() ? "" : " ") + std::to_string(s + 1);
    }
    notify("absorb marks " + (text.empty() ? std::string("none") : text));
}

// Brings the HP display in line with the hero on stage; the switch and the cast call it right
// after changeWeapon. The limit comes from the buff manager, so buffs count, and the current HP
// from the hero's slot. A hero found in no slot shows 0.
void SkillEffects::setHeroSmallBloodBar() {
    auto s = battle_scene.lock();
    auto p = player.lock();
    if (!s || !p || !p->getCurHero()) return;
    const auto hero = p->getCurHero();
    const double cap = ManagerBattleBuffer::getInstance().getGeneralsHp(hero.get());
    const int slot = slotOf(hero.get());
    const double hp = slot ? s->getSlotHp(slot) : 0;
    s->heroMaxHp = cap;
    auto ui = s->getGeneralsHpUI();
    if (ui.total) ui.total->setString("/" + wholeText(cap));
    if (AnimateBar* bar = ui.bar ? ui.bar : s->playerHpBar) {
        // The limit is set before the value, so the new HP is measured against this hero's maximum
        // and not the previous one's. A limit of 0 or less is not passed on.
        if (cap > 0) bar->setMaxHp(cap);
        bar->setHp(hp);
    }
    if (ui.left) ui.left->setString(wholeText(hp));
}
