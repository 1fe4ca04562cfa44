// The battle HUD: the layout's widgets, the control switches, the presses and the
// per-frame refresh. The HUD reads the actors and the battle flags and writes only
// what the player sees, the charge switches and the restore requests it consumes.
#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "game/SkillTriggerState.h"
#include "layer/BattleGround.h"
#include "manager/ManagerBattleBuffer.h"
#include "manager/ManagerGuide.h"
#include "SceneSequence.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleClock.h"
#include "scene/BattlePause.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"
#include "util/NodeFunctions.h"
#include "util/TextEffects.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::Widget;
using engine::ui::WidgetPtr;

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kGrey{54, 54, 54};
const engine::Color3B kGradeSuffixOutline{24, 10, 1};
// The HUD (11), the parry mask (200) and the pause menu (2000) are all children of the scene, so
// the mask dims the HUD and the menu covers both. kGlowZ does not compare with them: it orders a
// glow among its own button's children.
constexpr int kHudLayerZ = 11, kHudLayerTag = 1;
constexpr int kParryMaskZ = 200;
constexpr int kGlowZ = 100, kGlowTag = 100;
constexpr int kPauseLayerZ = 2000, kPauseLayerTag = 15;
// The layer order while the hero parries: above the parry mask.
constexpr int kAboveParryMaskZ = 9999;
// onRiposteTouch measures a touch from the layer's position, so moving the layer to x = -19000
// takes its hit area off the screen along with its picture.
const engine::Vec2 kRiposteHome{0, 90};
const engine::Vec2 kRiposteAway{-19000, 800};

// Builds a layout name around a slot number counted from 1: slotName("weapon_group_", 2, "_gai")
// gives "weapon_group_2_gai".
std::string slotName(const char* before, int slot, const char* after = "") {
    return before + std::to_string(slot) + after;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The widgets are kept as plain WidgetPtr, so the bar type is recovered here. A null pointer or a
// widget that is no LoadingBar fails the cast and the call does nothing, which lets callers pass a
// search result unchecked.
void setPercent(const WidgetPtr& w, double percent) {
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(w)) bar->setPercent(float(percent));
}

// The layout's numbers may be Text or TextAtlas, two types with no shared setter used here, so
// both casts are tried. Null and other widget types are passed over.
void setText(const WidgetPtr& w, const std::string& s) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(w))
        t->setString(s);
    else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(w))
        a->setString(s);
}

// Rounds up so that a fighter with a fraction of a point left does not read as dead: 0.3 shows
// "1", and 812.4 shows "813".
std::string ceilText(double v) { return std::to_string(static_cast<long long>(std::ceil(v))); }

void show(const engine::NodePtr& n, bool on) {
    if (n) n->setVisible(on);
}

// Picks the labels that applyTreeState fades instead of tinting. The match is on a part of the
// name, so one test covers the numbered labels of all slots.
bool isTextName(const std::string& name) {
    return contains(name, "wujiangmingzi_") || contains(name, "pinjie_") || contains(name, "stroke_text_");
}

// Walks the descendants of a node; the node itself is left as it is. With on and not locked they
// are bright and enabled, with on and locked bright but disabled, and with on false grey and
// disabled whatever locked says. A highlight skipped by name is skipped with its whole subtree,
// since the recursion comes after the continue.
void applyTreeState(engine::Node& node, bool on, bool locked) {
    for (const auto& child : node.getChildren()) {
        const std::string& name = child->getName();
        // The slots' absorb highlights belong to the skill system, which keeps them lit.
        if (contains(name, "light_") || contains(name, "attack_large_")) continue;
        if (auto* w = dynamic_cast<Widget*>(child.get())) w->setEnabled(on && !locked);
        // createLayer gives the name and grade labels a text colour of their own, so being off is
        // shown by opacity, 100 of 255 or about 39 percent, and not by a grey tint.
        if (isTextName(name))
            child->setOpacity(on ? 255 : 100);
        else
            child->setColor(on ? kWhite : kGrey);
        applyTreeState(*child, on, locked);
    }
}

} // namespace

// The layer is built even when there is no scene to hold it; createLayer also keeps it in the
// member, so the later null checks on the scene and the widgets still apply.
void BattleStageScene::initBattleLayer() {
    auto hud = createLayer();
    if (hud && scene) scene->addChild(hud, kHudLayerZ, kHudLayerTag);
}

// Builds the HUD once: load, look up the widgets by name, fill in the heroes, hook up the touches,
// then switch everything off. The slot loops read members found by earlier steps, so the order of
// the steps matters. A name the layout lacks leaves a null member, which is why the uses below are
// guarded.
engine::LayerPtr BattleStageScene::createLayer() {
    // 1. The layer, the two glows' data and the widget.
    layer = engine::Layer::create();
    layer->setName("battle_hud");
    loadArmature("res/pavoui/zhandouzhong/gongji");
    loadArmature("res/pavoui/zhandouzhong/fangyu");
    attackButtonGlow = LoadgameUI::getInstance().loadArmatureBone("gongji");
    defenseButtonGlow = LoadgameUI::getInstance().loadArmatureBone("fangyu");
    battleHudWidget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::BATTLE_FILE);
    if (!battleHudWidget) {
        engine::debugLog("the battle HUD widget is nil");
        // An empty widget stands in for a layout that failed to load, so the searches below have a
        // root to search and simply find nothing, and the battle goes on without its HUD pictures.
        battleHudWidget = Widget::create();
    }

    // 2. The parry mask over the whole battle.
    fullSceneLayer = engine::LayerColor::create({0, 0, 0, 180}, g_size_visible);
    fullSceneLayer->setName("parry_mask");
    fullSceneLayer->setVisible(false);
    if (scene) scene->addChild(fullSceneLayer, kParryMaskZ);

    // 3. The widgets.
    auto find = [this](const std::string& name) {
        return engine::ui::Helper::seekWidgetByName(battleHudWidget, name);
    };
    monsterInfoPanel = find("monster_info_panel");
    monsterName = find("monster_name");
    monsterTypeIcon = find("monster_type_icon");
    roundNum = find("round_num");
    monsterHpTotal = find("monster_hp_total");
    monsterHpLeft = find("monster_hp_left");
    heroHpTotal = find("hime_hp_total");
    heroHpLeft = find("hime_hp_left");
    hourglassAtlas = find("hourglass_atlas");
    coinAtlas = find("coin_atlas");
    treasureAtlas = find("treasure_atlas");
    comboBoostPanel = find("Panel_126");
    attackPercentTen = find("combo_boost_10");
    attackPercentTwenty = find("combo_boost_20");
    comboGroup = find("combo_group");
    comboAtlas = find("combo_atlas");
    attackButtonBgLayer = find("attack_bt");
    attackCd = find("attack_cd");
    defenseButtonBgLayer = find("defense_bt");
    defenseCd = find("defense_cd");
    pauseButton = find("pause_button");
    if (monsterInfoPanel) {
        // With the anchor at the centre, a y of the visible height less half the panel's height
        // puts the panel's top edge on the screen's top: a height of 1136 and a panel of 120 give
        // 1076.
        monsterInfoPanel->setAnchorPoint({0.5f, 0.5f});
        const float top = g_size_visible.height - monsterInfoPanel->getContentSize().height / 2;
        monsterInfoPanel->setPosition(g_size_visible.width / 2, top);
    }
    buffTipTemplate = find("Image_274");

    // 4. The two HP bars; the monster's shows a full 500 until the first monster enters.
    auto bar = [&](const char* name) { return std::dynamic_pointer_cast<engine::ui::LoadingBar>(find(name)); };
    playerHpBarObject.init(bar("hime_hpbar_2"), bar("hime_hpbar_1"));
    enemyHpObject.init(bar("monster_hpbar_2"), bar("monster_hp_bar_1"), 500);
    enemyHpObject.setHp(500);
    setText(monsterHpTotal, "/500");
    setText(monsterHpLeft, "500");

    // 5. The fielded hero's HP.
    const auto fielded = player ? player->getCurHero() : nullptr;
    // With no fielded hero the maximum is 0, the labels read "/0" and "0", and the bar is given no
    // maximum at all. Otherwise the bar takes the same rounded figure as the labels, so 812.4 is
    // 813 in both.
    heroMaxHp = fielded ? fielded->getHp() : 0;
    const double shownMax = std::ceil(heroMaxHp);
    setText(heroHpTotal, "/" + ceilText(heroMaxHp));
    setText(heroHpLeft, ceilText(heroMaxHp));
    if (shownMax > 0) {
        playerHpBarObject.setMaxHp(shownMax);
        playerHpBarObject.setHp(shownMax);
    }

    // 6. Combo hidden, every slot's group shown.
    show(comboGroup, false);
    // Slots count from 1 in the layout's names and from 0 in the arrays, hence the s - 1 here and
    // in the loops that follow.
    for (int s = 1; s <= 4; ++s) {
        weaponGroup[size_t(s - 1)] = find(slotName("weapon_group_", s, "_gai"));
        show(weaponGroup[size_t(s - 1)], true);
    }

    // 7. The slots.
    for (int s = 1; s <= 4; ++s) {
        const size_t i = size_t(s - 1);
        // A team shorter than four and a null entry both end as a null hero, meaning an empty
        // slot. The conditional yields a temporary, and binding it to the const reference keeps it
        // alive to the end of the loop body.
        const auto& hero = t_hero_array.size() > i ? t_hero_array[i] : nullptr;
        avatar[i] = find(slotName("avatar_", s, "_gai"));
        smallHpBar[i] = find(slotName("energybar_", s, "_gai"));
        headAbove[i] = find(slotName("battle_head_above", s, "_gai"));
        auto image = [&](const std::string& name) {
            return std::dynamic_pointer_cast<engine::ui::ImageView>(find(name));
        };
        auto name = std::dynamic_pointer_cast<engine::ui::Text>(find(slotName("wujiangmingzi_", s)));
        auto grade = std::dynamic_pointer_cast<engine::ui::Text>(find(slotName("pinjie_", s)));
        auto starBg = find(slotName("xing_bj_", s));
        if (hero) {
            if (auto a = image(slotName("avatar_", s, "_gai"))) {
                a->loadTexture(getResPathStringHeroHead(hero->getIconName()));
                a->setVisible(true);
            }
            if (auto kind = image(slotName("avatar_wp_00", s, "_gai"))) {
                kind->loadTexture(getResPathStringHeroWeaponIconType(*hero));
                kind->setVisible(true);
            }
            show(find(slotName("avatar_wp_bg_", s, "_gai")), true);
            if (auto nature = image(slotName("Attribute_", s, "_gai"))) {
                nature->loadTexture(getResPathStringHeroNatureType(*hero));
                nature->setVisible(true);
            }
            if (auto frame = image(slotName("buttle_frame_head", s, "_gai")))
                frame->loadTexture(getResPathStringGeneralsGradeIconBack(*hero));
            const auto colour = hero->getHeroGradeTextColor();
            if (name) {
                name->setString(hero->s_name);
                name->setTextColor({colour.r, colour.g, colour.b, 255});
                setStrokeText(name.get(), {0, 0, 0});
                name->setVisible(true);
            }
            if (grade) {
                grade->setString(hero->getRankTypeString());
                grade->setTextColor({colour.r, colour.g, colour.b, 255});
                setStrokeText(grade.get(), kGradeSuffixOutline);
                grade->setVisible(true);
            }
            show(starBg, true);
            // The star widgets are named by star and then by slot: "xing_3_2" is the third star of
            // slot 2. A hero with 3 stars shows 1 to 3 and hides 4 and 5, so whatever the layout
            // had visible is overwritten.
            for (int t = 1; t <= 5; ++t)
                show(find("xing_" + std::to_string(t) + "_" + std::to_string(s)), t <= hero->getStarCurrent());
            setPercent(smallHpBar[i], 100);
            // The slot's current HP starts at the figure the refresh later uses as the bar's
            // maximum, so the small bar begins full.
            small_blood_value[i] = ManagerBattleBuffer::getInstance().getGeneralsHp(hero);
        } else {
            // An empty slot swaps the head's normal background for the second one, then hides what
            // would describe a hero.
            show(find(slotName("battle_head_bg0", s, "_gai")), false);
            show(find(slotName("battle_head_bg01_", s, "_gai")), true);
            // The layout's default weapon and nature pictures would read as a hero's.
            show(find(slotName("avatar_wp_00", s, "_gai")), false);
            show(find(slotName("avatar_wp_bg_", s, "_gai")), false);
            show(find(slotName("Attribute_", s, "_gai")), false);
            show(name, false);
            show(grade, false);
            show(starBg, false);
            for (int t = 1; t <= 5; ++t)
                show(find("xing_" + std::to_string(t) + "_" + std::to_string(s)), false);
            setPercent(smallHpBar[i], 0);
        }
    }

    // 8. The glows at their buttons' centres.
    auto placeGlow = [](const engine::ArmaturePtr& glow, const WidgetPtr& button, const char* movement) {
        if (!glow || !button) return;
        // A child is placed from its parent's lower left corner, so half the button's size is its
        // centre: a 200 by 100 button gives (100, 50).
        const auto size = button->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        // The animation starts at once while the glow is hidden, so showing it later takes no more
        // than a change of visibility.
        glow->setVisible(false);
        glow->getAnimation().play(movement);
        button->addChild(glow, kGlowZ, kGlowTag);
    };
    placeGlow(attackButtonGlow, attackButtonBgLayer, "Animation1");
    placeGlow(defenseButtonGlow, defenseButtonBgLayer, "fangyuani");
    // The charge bars get the same two glow objects, not copies, so hiding a glow through either
    // holder hides it for both.
    g_battleChargeBars.attackButtonGlow = attackButtonGlow;
    g_battleChargeBars.defenseButtonGlow = defenseButtonGlow;

    // 9. The portraits: the skill system reads which slot and which hero each stands for.
    for (int s = 1; s <= 4; ++s) {
        const size_t i = size_t(s - 1);
        const auto& hero = t_hero_array.size() > i ? t_hero_array[i] : nullptr;
        setPercent(find(slotName("energybar", s, "_gai_lan")), 0);
        const auto& a = avatar[i];
        if (!a) continue;
        // The slot number is stored counted from 1, as in the widget names. An empty slot stores a
        // null value as its weapon, so a reader can tell it from a hero's id.
        a->setUserValue("nIndex", s);
        a->setUserValue("weapon", hero ? engine::Json(hero->getId()) : engine::Json());
        // Portraits start out deaf to touches; setAvatarTouch opens them later through the skill
        // system. An empty slot's portrait is also disabled and hidden.
        a->setTouchEnabled(false);
        if (!hero) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    }

    // 10. The frame and the touches.
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    // The scene holds this layer and the layer holds the callbacks, so a strong pointer in them
    // would keep the scene alive in a circle. The weak one is locked at each call, and a call that
    // comes after the scene is gone does nothing. The interval 0 means once a frame, and the key
    // is the one giveUpBattle uses to unschedule it.
    layer->schedule(
        [weak](float dt) {
            if (auto self = weak.lock()) self->updateBattleHud(dt);
        },
        0, "updateBattleHud");
    auto control = [weak](Widget* sender, engine::TouchPhase phase) {
        if (auto self = weak.lock()) self->onControlTouch(sender, phase);
    };
    if (pauseButton)
        pauseButton->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            if (auto self = weak.lock()) self->onPauseTouch(sender, phase);
        });
    for (const auto& a : avatar)
        if (a) a->addTouchEventListener(control);
    if (defenseButtonBgLayer) defenseButtonBgLayer->addTouchEventListener(control);
    if (attackButtonBgLayer) attackButtonBgLayer->addTouchEventListener(control);
    if (riposteButtonLayer) {
        // The handler is attached to a riposte layer that must already exist when createLayer
        // runs; the same goes for the two effects below. Phases other than Began are refused, so
        // one press counts once.
        riposteButtonLayer->setTouchHandler([weak](engine::Node*, engine::TouchPhase phase, const engine::Touch& t) {
            auto self = weak.lock();
            if (!self || phase != engine::TouchPhase::Began) return false;
            return self->onRiposteTouch({t.location});
        });
        riposteButtonLayer->setTouchEnabled(false);
    }
    if (bigAttackButtonEft01) {
        // Both the movement's id and its completion are checked, so the end of another movement on
        // this armature does not put the button away.
        bigAttackButtonEft01->getAnimation().setMovementEventCallFunc(
            [weak](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                auto self = weak.lock();
                if (self && type == engine::MovementEventType::COMPLETE && id == "attack") self->onRiposteAttackEnd();
            });
        bigAttackButtonEft01->getAnimation().setFrameEventCallFunc(
            [weak](engine::Bone*, const std::string& event, int, int) {
                auto self = weak.lock();
                if (self && event == "pause") self->bigAttackEvent = true;
            });
    }
    if (bigAttackButtonEft02)
        bigAttackButtonEft02->getAnimation().setMovementEventCallFunc(
            [weak](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                auto self = weak.lock();
                if (self && type == engine::MovementEventType::COMPLETE && id == "attack_diffuse")
                    self->onRiposteDiffuseEnd();
            });

    // 12. Everything off until the first engagement.
    setAttackButtonState(false);
    setDefenseButtonState(false);
    setAvatarTouch(false);
    setPauseButtonState(false);
    layer->addChild(battleHudWidget, 0);
    return layer;
}

// --- switches ---

void BattleStageScene::setAvatarTouch(bool on) {
    // The wish is remembered even when there is no skill system yet to pass it to.
    avatarTouchOn = on;
    if (skilleffects) skilleffects->setWeaponTouchEnable(on);
}

// Both button switches end here, so the slots of fallen heroes and empty slots are greyed again
// whichever button changes. Null is tested before getIsAlive because an empty slot has no hero to
// ask.
void BattleStageScene::greyFallenAndEmptySlots() {
    for (int s = 1; s <= 4; ++s) {
        const size_t i = size_t(s - 1);
        if (!weaponGroup[i]) continue;
        const auto& hero = t_hero_array.size() > i ? t_hero_array[i] : nullptr;
        if (!hero || !hero->getIsAlive()) setWidgetTreeState(weaponGroup[i], false, false);
    }
}

// On and unlocked takes touches and charges. On and locked takes no touches, stops the charge and
// keeps the button's present colour, though the charge picture still turns white. Off greys both.
// The percentage is not touched here, so a stopped charge keeps what it had gathered.
void BattleStageScene::setAttackButtonState(bool on, bool locked) {
    auto& bars = g_battleChargeBars;
    if (attackButtonBgLayer) attackButtonBgLayer->setTouchEnabled(on && !locked);
    if (on && !locked) {
        // A full bar has nothing to gather, so the charge is not started again.
        if (!g_battleFlags.isAttackEnergyFull) bars.isAttackCharging = true;
    } else {
        bars.isAttackCharging = false;
    }
    if (attackCd) attackCd->setColor(on ? kWhite : kGrey);
    if (attackButtonBgLayer && (!on || !locked)) attackButtonBgLayer->setColor(on ? kWhite : kGrey);
    greyFallenAndEmptySlots();
}

// Follows the attack switch, with one more condition for starting the charge: a defence type of
// -1, meaning no guard or parry result is waiting.
void BattleStageScene::setDefenseButtonState(bool on, bool locked) {
    auto& bars = g_battleChargeBars;
    if (defenseButtonBgLayer) defenseButtonBgLayer->setTouchEnabled(on && !locked);
    if (on && !locked) {
        // A guard or parry result still pending fills the bar itself on the HUD's next frame.
        if (!g_battleFlags.isDefenseEnergyFull && Player::getDefenseType() == -1) bars.isDefenseCharging = true;
    } else {
        bars.isDefenseCharging = false;
    }
    if (defenseCd) defenseCd->setColor(on ? kWhite : kGrey);
    if (defenseButtonBgLayer && (!on || !locked)) defenseButtonBgLayer->setColor(on ? kWhite : kGrey);
    greyFallenAndEmptySlots();
}

// Sets all the groups alike, then corrects the exceptions. Fallen and empty slots go back to grey,
// and a fallen hero also turns the portraits' touches off. The focus slot comes last, so it
// overrides both: setWeaponBarState(false, 2, false) leaves slot 2 bright but disabled and the
// others grey. A focus of 0 picks no slot.
void BattleStageScene::setWeaponBarState(bool on, int focus, bool locked) {
    for (int s = 1; s <= 4; ++s) {
        const size_t i = size_t(s - 1);
        if (!weaponGroup[i]) continue;
        setWidgetTreeState(weaponGroup[i], on, locked);
        const auto& hero = t_hero_array.size() > i ? t_hero_array[i] : nullptr;
        if (hero && !hero->getIsAlive()) {
            setWidgetTreeState(weaponGroup[i], false, false);
            setAvatarTouch(false);
        } else if (!hero) {
            setWidgetTreeState(weaponGroup[i], false, false);
        }
    }
    if (focus >= 1 && focus <= 4 && weaponGroup[size_t(focus - 1)])
        setWidgetTreeState(weaponGroup[size_t(focus - 1)], true, true);
}

// The portraits' touches are set first because setWeaponBarState may turn them off again for a
// fallen hero; in the reverse order that would be lost.
void BattleStageScene::setOperationPanel(bool on, bool locked) {
    setAvatarTouch(on && !locked);
    setWeaponBarState(on, 0, locked);
    setAttackButtonState(on, locked);
    setDefenseButtonState(on, locked);
}

void BattleStageScene::setPauseButtonState(bool on) {
    if (!pauseButton) return;
    pauseButton->setTouchEnabled(on);
    pauseButton->setBright(on);
}

void BattleStageScene::setWidgetTreeState(const engine::NodePtr& node, bool on, bool locked) {
    if (node) applyTreeState(*node, on, locked);
}

// The guide can open slots 1 and 2; any other number returns before a switch is changed.
void BattleStageScene::enableGuideWeaponSlot(int slot) {
    if (slot < 1 || slot > 2) return;
    setAvatarTouch(true);
    if (const auto& group = weaponGroup[size_t(slot - 1)]) setWidgetTreeState(group, true, false);
    // The guide points at this portrait while the battle may stand frozen for its dialogs; a frozen
    // portrait's listener takes no press, so this one portrait runs on.
    if (skilleffects)
        if (const auto& avatar = skilleffects->avatars[size_t(slot - 1)]) setNodeResume(avatar);
}

// The touches go off even for a slot number out of range; only the greying needs a valid one.
void BattleStageScene::lockDeadHeroSlot(int slot) {
    setAvatarTouch(false);
    if (slot < 1 || slot > 4) return;
    if (const auto& group = weaponGroup[size_t(slot - 1)]) setWidgetTreeState(group, false, false);
}

// --- the frame ---

void BattleStageScene::updateBattleHud(float dt) {
    // 1. Nothing moves while the loading screen runs, nor after a give-up.
    if (g_load_update_pause || battleGivenUp_) return;
    auto& flags = g_battleFlags;
    auto& bars = g_battleChargeBars;
    // 2. The charges.
    if (startGame && bars.isUpdate) updateUI(dt);
    // The states are read after the charges have moved and are kept for the rest of the frame, so
    // the steps below agree with one another. A change made by the engagement check near the end
    // reaches the icons, the two charge bars and the layer order on the next frame.
    const int heroState = flags.playerCurrentState;
    const int heroSmall = player ? player->getPlayerSmallState() : PlayerState::NONE;
    const int monsterState = enemy ? enemy->getEnemyState() : enemyState::IDEL;
    // 3. The parry mask; the tutorial shows its own.
    if (fullSceneLayer) {
        const bool tutorial = isTutorialBattleRunning() && !ManagerGuide::b_guide_close;
        fullSceneLayer->setVisible(!tutorial && player && player->getIsParry());
    }
    // 4. and 5. The combo and its boost: the sixth hit shows the first boost.
    show(comboGroup, flags.attackCombo != 0);
    // Hits 6 to 10 show the first boost and 11 onwards the second. At 5 or fewer the panel is
    // hidden, which hides both pictures without setting them.
    const int combo = flags.attackCombo;
    if (combo >= 6) {
        show(comboBoostPanel, true);
        show(attackPercentTen, combo <= 10);
        show(attackPercentTwenty, combo > 10);
    } else {
        show(comboBoostPanel, false);
    }
    // 6. The hero's defence icons.
    if (heroState == PlayerState::RUN || heroState == PlayerState::HIT || heroState == PlayerState::IDEL) {
        setDefenseDisvisible();
        show(perfectIcon, false);
    } else if (defenseTypeLayer) {
        // This has to read the result before the defence bar step, which resets it to -1 in the
        // same frame. On later frames the -1 changes nothing here, so the icon stays up until the
        // hero runs, is hit or stands idle.
        const int type = Player::getDefenseType();
        if (type == 1 || type == 0) {
            defenseTypeLayer->setVisible(true);
            defenseTypeLayer->setPosition(170, 900);
            show(parryIcon, type == 1);
            show(guardIcon, type == 0);
            show(perfectIcon, false);
        }
    }
    // 7. The monster's guard, while it blocks: a monster killed in its defence keeps its guard mark
    // (only the defence's end clears it), which would float over the field and the next monster's entry.
    show(monsterGuardLayer,
         enemy && enemy->getEnemyDefenseType() == 1 && monsterState == enemyState::DEFENSE);
    // 8. The fielded slot's marker.
    const int fieldedSlot = player ? player->getHeroIndex() : 0;
    for (int s = 1; s <= 4; ++s)
        show(headAbove[size_t(s - 1)], s == fieldedSlot);
    // 9. The attack bar.
    auto attackFull = [&](bool glow) {
        flags.isAttackEnergyFull = true;
        bars.attackChargePercent = 100;
        show(attackButtonGlow, glow);
        setPercent(attackCd, 100);
    };
    const bool normalRevive = player && player->getResturrectionType() == Player::resurrecNormal;
    // The first case that fits wins. During a revival that is not the normal kind neither branch
    // sets the bar, so it keeps its last picture. The parry is the one case that lights the glow.
    if (heroState == PlayerState::REVIVE) {
        if (normalRevive) attackFull(false);
    } else if (monsterState == enemyState::DEAD) {
        attackFull(false);
    } else if (bars.getAttackEnergyBar_() && heroState == PlayerState::DEAD) {
        // The restore request is cleared as it is used, so it fills the bar once. While an earlier
        // case applies the request stays set and waits.
        bars.setAttackEnergyBar_(false);
        attackFull(false);
    } else if (heroSmall == PlayerState::PARRY_DEFENSE) {
        attackFull(true);
    } else {
        setPercent(attackCd, bars.attackChargePercent);
    }
    // 10. The defence bar: a guard or a parry makes the next defence available at once.
    auto defenseFull = [&](bool glow) {
        flags.isDefenseEnergyFull = true;
        bars.defenseChargePercent = 100;
        bars.isDefenseCharging = false;
        show(defenseButtonGlow, glow);
        setPercent(defenseCd, 100);
    };
    // A revival comes before a pending guard or parry, so the result is not used up until the hero
    // leaves that state.
    if (heroState == PlayerState::REVIVE) {
        if (normalRevive) defenseFull(false);
    } else if (Player::getDefenseType() != -1) {
        // Resetting the type to -1 makes the result count once and lets setDefenseButtonState
        // start the charge again. The glow is left out over a dead monster.
        Player::setDefenseType(-1);
        defenseFull(monsterState != enemyState::DEAD);
    } else if (bars.getDefenseEnergyBar_()) {
        bars.setDefenseEnergyBar_(false);
        defenseFull(false);
    } else {
        setPercent(defenseCd, bars.defenseChargePercent);
    }
    // 11. The bars' trailing drain and the combo digits.
    playerHpBarObject.update(dt);
    enemyHpObject.update(dt);
    setText(comboAtlas, std::to_string(flags.attackCombo));
    // 12. The layer order.
    if (enemyLayer) enemyLayer->setLocalZOrder(monsterState == enemyState::ATTACK ? 6 : 4);
    // Both orders are written on each frame, so when the parry ends the hero and the icon drop
    // back to their table values without a separate step.
    const auto& z = getSceneItemZOrder();
    if (heroSmall == PlayerState::PARRY_DEFENSE) {
        if (heroLayer) heroLayer->setLocalZOrder(kAboveParryMaskZ);
        if (defenseTypeLayer) defenseTypeLayer->setLocalZOrder(kAboveParryMaskZ);
    } else {
        if (heroLayer) heroLayer->setLocalZOrder(z.heroLayerZOrder);
        if (defenseTypeLayer) defenseTypeLayer->setLocalZOrder(z.heroDefLevelIconZOrder);
    }
    // 13. The loop's engagement check.
    if (startEngagementStep) startEngagementStep();
    // 14. The fielded slot's small HP bar.
    if (fieldedSlot >= 1 && fieldedSlot <= 4) {
        const size_t i = size_t(fieldedSlot - 1);
        const auto& hero = t_hero_array.size() > i ? t_hero_array[i] : nullptr;
        if (hero && smallHpBar[i]) {
            // The maximum is asked for again on each frame, while the current value is held at 0
            // from below: a blow that leaves -35 is drawn as an empty bar.
            const double max = ManagerBattleBuffer::getInstance().getGeneralsHp(hero);
            if (auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(smallHpBar[i]))
                setProgressbarPercent(*b, std::max(0.0, small_blood_value[i]), max);
        }
    }
}

// --- presses ---

void BattleStageScene::onControlTouch(Widget* sender, engine::TouchPhase phase) {
    // Acts as the finger lands, not on release, so a press takes effect at once and its later
    // phases are ignored. A hero with no HP left starts neither move.
    if (!sender || phase != engine::TouchPhase::Began || !player) return;
    const std::string& name = sender->getName();
    if (name == "attack_bt") {
        if (getCurHeroHp() <= 0) return;
        player->attackButton();
        onTutorialAttackPress();
    } else if (name == "defense_bt") {
        // The tutorial battle drives its defence presses itself.
        if (isTutorialBattleRunning()) {
            onTutorialDefencePress();
            return;
        }
        if (getCurHeroHp() <= 0) return;
        player->defenseButton();
    }
}

// Opens on release. The menu joins the scene hidden and deaf to touches, and is shown once the
// click sound has been asked for.
void BattleStageScene::onPauseTouch(Widget*, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || !scene) return;
    auto menu = createPauseLayer(g_sound.get(), shared_from_this());
    if (!menu) return;
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->setVisible(false);
    menu->setTouchEnabled(false);
    scene->addChild(menu, kPauseLayerZ, kPauseLayerTag);
    pauseLayer = menu;
    playClickSound();
    menu->setVisible(true);
    if (skilleffects) skilleffects->pauseSkillTime();
    pauseBattleMusic();
    // The time scale and the node pause both stop the battle. The menu is already a child of the
    // scene by now, so it is resumed last; pausing afterwards could freeze it with the rest.
    engine::Director::getInstance().setTimeScale(0);
    setNodePause(scene);
    setNodeResume(menu);
}

void BattleStageScene::playClickSound() {
    // The tests run from left to right, so the key is looked up only in an object that has it, and
    // its value is read only as a string. If one fails, the press is silent.
    if (soundBattleStatgeInstance && battleSoundEft.is_object() && battleSoundEft.contains("dianji") &&
        battleSoundEft["dianji"].is_string())
        soundBattleStatgeInstance->playEffect(battleSoundEft["dianji"].get<std::string>());
}

void BattleStageScene::pauseBattleMusic() {
    if (g_sound) g_sound->pauseMusic();
}

// Only a battle whose background has music had any to pause.
void BattleStageScene::resumeBattleMusic() {
    if (battleGround && battleGround->getSceneMusic() && g_sound) g_sound->resumeMusic();
}

void BattleStageScene::initPauseMenuLayer() {
    // Each press builds its own menu (onPauseTouch); the set-up only clears the last one.
    pauseLayer.reset();
}

// --- the riposte button ---

void BattleStageScene::showRiposteButton() {
    // The request flag is cleared as it is taken, so one parry shows the button once. With no
    // button layer the flag is left as it was.
    if (!g_battleFlags.isPlayBigAttackAni || !riposteButtonLayer) return;
    g_battleFlags.isPlayBigAttackAni = false;
    riposteButtonLayer->setPosition(kRiposteHome);
    riposteButtonLayer->setTouchEnabled(true);
    riposteButtonLayer->setVisible(true);
    // The other controls go off while the riposte is offered; the ends of its animations bring
    // them back.
    setOperationPanel(false);
    playBigAttackButtonEft();
}

// Judges the first touch alone and returns whether it was taken. The layer's position serves as
// the lower left corner and both edges count: at home (0, 90) a size of 640 by 300 takes x from 0
// to 640 and y from 90 to 390. A refused touch changes nothing.
bool BattleStageScene::onRiposteTouch(const std::vector<engine::Vec2>& touches) {
    if (touches.empty() || !riposteButtonLayer || !player) return false;
    const auto p = touches.front();
    const auto origin = riposteButtonLayer->getPosition();
    const auto size = riposteButtonLayer->getContentSize();
    // A hit area taken away (0 x 0) takes no touch, not even on its corner.
    if (size.width <= 0 || size.height <= 0) return false;
    const bool inside = p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y &&
                        p.y <= origin.y + size.height;
    if (!inside || !player->getIsParry()) return false;
    if (tutorialStep() == 19) {
        // One riposte only: the hit area goes, so a second touch finds nothing.
        g_battleFlags.updateGuide = true;
        tutorialHoldActors(false);
        // The forced parry left the monster in its hurt state, held since; released, its hurt
        // animation would end about when the riposte lands and drop the blow, and the monster
        // the tutorial needs felled here would stand. It stands idle to take the riposte.
        if (enemy) enemy->setEnemyState(enemyState::IDEL);
        riposteButtonLayer->setContentSize({0, 0});
    }
    if (skilleffects) skilleffects->setSkillTriggerState(g_enum_n_skill_trigger_state::RIPOSTE);
    // Ending the parry also closes this button, as the check above refuses touches without one.
    // The mask is hidden here too, so it does not linger until the next refresh.
    player->setIsParry(false);
    show(fullSceneLayer, false);
    g_battleFlags.isClearAttackChargePercent = true;
    show(defenseTypeLayer, false);
    // Both animation ends pass !hidden to setOperationPanel, so clearing it now is what lets them
    // switch the controls back on.
    hidden = false;
    playBigAttackButtonDiffuseEft();
    player->setPlayerState(PlayerState::ATTACK);
    player->setPlayerStateAndCheckAction(PlayerState::CRITICAL_ATTACK, true);
    return true;
}

// Puts the button away in three ways, by place, visibility and touch; showRiposteButton undoes the
// same three for the next parry.
void BattleStageScene::onRiposteAttackEnd() {
    if (riposteButtonLayer) {
        riposteButtonLayer->setPosition(kRiposteAway);
        riposteButtonLayer->setVisible(false);
        riposteButtonLayer->setTouchEnabled(false);
    }
    setOperationPanel(!hidden);
}

// Either animation may finish first, so each restores the controls. The tutorial moves on from
// step 19 here, once the spreading effect has played out.
void BattleStageScene::onRiposteDiffuseEnd() {
    setOperationPanel(!hidden);
    if (tutorialStep() == 19) {
        g_battleFlags.updateGuide = true;
        tutorialAdvance();
    }
}

// The flash shows while the hero is hit and the action timer is below 0.2: at 0.15 it is visible,
// at 0.2 it is hidden. A call with another state, or without a player, hides it as well.
void BattleStageScene::showHurtFlash(int bigState) {
    if (!hurtFlashLayer) return;
    hurtFlashLayer->setVisible(bigState == PlayerState::HIT && player && player->getPlayerActionTimer() < 0.2);
}

// --- leaving ---

void BattleStageScene::giveUpBattle() {
    // The flag stops updateBattleHud at its first check, so a refresh that still arrives after the
    // schedule is removed changes nothing.
    battleGivenUp_ = true;
    startGame = false;
    stopBattleTimer();
    if (layer) layer->unschedule("updateBattleHud");
}

void BattleStageScene::leaveBattle() {
    // A second way back would drop a second history entry.
    if (leftBattle_) return;
    // Set before the scene change is asked for, so a second call made during it already finds the
    // flag and returns.
    leftBattle_ = true;
    if (auto* history = SceneSequence::getInstance()) history->showLastSceneFromFinght();
}
