// The battle HUD on a battle set up through its own steps: the presses, the bars and
// overlays its frame shows, the switches and the slots.
#include "BattleTestSupport.h"

#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "manager/ManagerBattleBuffer.h"
#include "scene/BattleChargeBars.h"

namespace battle_test {
namespace {

using engine::ui::WidgetPtr;

// Builds a fresh battle for each test and reaches its widgets by name below battleHudWidget. The
// tests steer the HUD by writing battle members and the globals g_battleFlags and
// g_battleChargeBars, then run a HUD frame or call a battle method and look at the widgets.
class BattleHudTest : public BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // Formation 1 fields heroes 101, 102, 103; slot 4 stays empty.
        battle = setUp(campaign(monsters({1001, 1004})));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies may
        // dereference the layer, the buttons and the first weapon group without checks of their
        // own.
        ASSERT_TRUE(battle && battle->layer);
        ASSERT_TRUE(battle->attackButtonBgLayer && battle->pauseButton && battle->weaponGroup[0])
            << "the compiled HUD layout is missing (target velmora_layouts)";
    }
    // Searches anew on each call. Tests that use the result without a null check rely on the name
    // being in the layout.
    WidgetPtr widget(const std::string& name) const {
        return engine::ui::Helper::seekWidgetByName(battle->battleHudWidget, name);
    }
    // Gives -1 for a name that finds nothing or finds a widget that is no LoadingBar. The tests
    // expect values from 0 to 100, so a wrong name fails the expectation instead of matching it.
    float percent(const std::string& name) const {
        auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(widget(name));
        return bar ? bar->getPercent() : -1;
    }
    // A name that finds nothing counts as not visible, so a result of false holds for a hidden
    // widget and for an absent one alike.
    bool visible(const std::string& name) const {
        auto w = widget(name);
        return w && w->isVisible();
    }
    // One HUD frame.
    void hudFrame() { battle->updateBattleHud(1.0f / 60); }

    // Made in SetUp; the helpers above dereference it unchecked.
    std::shared_ptr<BattleStageScene> battle;
};

TEST_F(BattleHudTest, SitsOnItsLayerWithEveryControlOffUntilTheFirstEngagement) {
    EXPECT_EQ(battle->scene->getChildByTag(1), battle->layer);
    EXPECT_EQ(battle->layer->getLocalZOrder(), 11);
    ASSERT_TRUE(battle->fullSceneLayer);
    EXPECT_EQ(battle->fullSceneLayer->getLocalZOrder(), 200);
    EXPECT_FALSE(battle->fullSceneLayer->isVisible());
    EXPECT_FALSE(battle->attackButtonBgLayer->isTouchEnabled());
    EXPECT_FALSE(battle->defenseButtonBgLayer->isTouchEnabled());
    EXPECT_FALSE(battle->pauseButton->isTouchEnabled());
    EXPECT_FALSE(battle->pauseButton->isBright());
    EXPECT_FALSE(battle->avatarTouchOn);
    // The monster bar stands full; the loop's first frame has brought the first monster on.
    EXPECT_DOUBLE_EQ(battle->enemyHpObject.maxHp, battle->monsterHp);
    EXPECT_FLOAT_EQ(percent("monster_hpbar_2"), 100);
    // The fielded hero's HP, rounded up, on its bar and labels.
    const double hp = battle->t_hero_array[0]->getHp();
    // heroMaxHp is compared with the HP of slot 1's hero, because the battle opens with that hero
    // on the field. t_hero_array counts from 0, so slot 1 is index 0.
    EXPECT_DOUBLE_EQ(battle->heroMaxHp, hp);
    // The label shows whole HP rounded up: 99.2 would read "100", so a hero with a fraction of a
    // point left does not read 0.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(widget("hime_hp_left"))->getString(),
              std::to_string(static_cast<long long>(std::ceil(hp))));
    // The glows are the buttons' children, hidden.
    ASSERT_TRUE(battle->attackButtonGlow && battle->defenseButtonGlow);
    EXPECT_EQ(battle->attackButtonBgLayer->getChildByTag(100), battle->attackButtonGlow);
    EXPECT_EQ(battle->defenseButtonBgLayer->getChildByTag(100), battle->defenseButtonGlow);
    EXPECT_FALSE(battle->attackButtonGlow->isVisible());
    // The portraits carry their slot for the skill system.
    EXPECT_EQ(battle->avatar[2]->getUserValue("nIndex"), engine::Json(3));
    // Index 2 is slot 3, so nIndex holds the slot number counted from 1, while weapon holds the id
    // of the hero standing there, 103.
    EXPECT_EQ(battle->avatar[2]->getUserValue("weapon"), engine::Json(103));
    // Slot 4 is empty, and its portrait carries a null weapon rather than an id of 0.
    EXPECT_TRUE(battle->avatar[3]->getUserValue("weapon").is_null());
}

// A fielded hero without HP can neither attack nor defend, whatever the buttons allow.
struct PressCase {
    const char* name;
    const char* button;
    // Written to small_blood_value[0], the HP of slot 1, whose hero is on the field.
    double slotHp;
    // Whether the beginning of a touch on the button starts its action.
    bool acts;
};

// Joins the battle fixture with the parameter interface, so a TEST_P body can use both the battle
// and GetParam().
class BattleHudPressTest : public BattleHudTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(BattleHudPressTest, PressesNeedAHeroWithHp) {
    const auto& c = GetParam();
    // Switches the controls on, and the flags below are set ready for both actions, so the slot's
    // HP is what separates the cases.
    battle->setOperationPanel(true);
    battle->small_blood_value[0] = c.slotHp;
    // A defence press is recognised by the state changing to DEFENSE, so the hero has to start in
    // another state.
    g_battleFlags.playerCurrentState = PlayerState::IDEL;
    g_battleFlags.isDefenseEnergyFull = true;
    // An attack press is recognised by this flag going up, so it has to start down.
    g_battleFlags.isClearAttackChargePercent = false;
    auto button = widget(c.button);
    ASSERT_TRUE(button);
    // The Ended touch goes first, while the flag is still down. After a Began touch the flag could
    // already be up and the check would say nothing.
    battle->onControlTouch(button.get(), engine::TouchPhase::Ended);
    EXPECT_FALSE(g_battleFlags.isClearAttackChargePercent) << "only the touch's beginning presses";
    battle->onControlTouch(button.get(), engine::TouchPhase::Began);
    // The name is wrapped in std::string because == on two const char pointers would compare
    // addresses, not text. An attack shows in the charge flag, a defence in the player's state.
    const bool acted = std::string(c.button) == "attack_bt"
                           ? g_battleFlags.isClearAttackChargePercent
                           : g_battleFlags.playerCurrentState == PlayerState::DEFENSE;
    EXPECT_EQ(acted, c.acts);
}

// HP of 100, 0 and -3 put the attack on both sides of its limit: it needs HP above 0, and a value
// that has dropped below 0 counts like 0.
const PressCase kPresses[] = {
    {"AttackWithHp", "attack_bt", 100, true},   {"AttackAtZero", "attack_bt", 0, false},
    {"AttackBelowZero", "attack_bt", -3, false}, {"DefendWithHp", "defense_bt", 100, true},
    {"DefendAtZero", "defense_bt", 0, false},
};
// The names become part of the test names, so GoogleTest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BattleHudPressTest, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return info.param.name; });

TEST_F(BattleHudTest, TheComboShowsItsBoostFromTheSixthHit) {
    struct Row {
        int combo;
        bool group, panel, ten, twenty;
    };
    // The rows sit on the steps of the display: at 5 hits the group shows without a boost, 6
    // brings the panel with the first boost, 10 still has it, and 11 swaps it for the second.
    for (const Row& r : {Row{0, false, false, false, false}, Row{5, true, false, false, false},
                         Row{6, true, true, true, false}, Row{10, true, true, true, false},
                         Row{11, true, true, false, true}}) {
        SCOPED_TRACE(r.combo);
        g_battleFlags.attackCombo = r.combo;
        hudFrame();
        EXPECT_EQ(visible("combo_group"), r.group);
        EXPECT_EQ(visible("Panel_126"), r.panel);
        // The two boost pictures are compared only while their panel shows. For 0 and 5 hits the
        // fields ten and twenty are not read.
        if (r.panel) {
            EXPECT_EQ(visible("combo_boost_10"), r.ten);
            EXPECT_EQ(visible("combo_boost_20"), r.twenty);
        }
        // The number is checked in each row, also at 0 hits, where the group around it is hidden
        // but the text still has to read "0".
        EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::TextAtlas>(widget("combo_atlas"))->getString(),
                  std::to_string(r.combo));
    }
}

TEST_F(BattleHudTest, AGuardOrParryFillsTheDefenceAtOnceWithItsGlowUnlessTheMonsterIsDead) {
    struct Row {
        int defenseType;
        int monsterState;
        bool glow;
    };
    // Types 0 and 1 are both finished defence results, while -1 stands for none. The third row
    // repeats type 0 on a dead monster: the bar still fills, but the glow stays off.
    for (const Row& r : {Row{0, enemyState::IDEL, true}, Row{1, enemyState::ATTACK, true},
                         Row{0, enemyState::DEAD, false}}) {
        SCOPED_TRACE(r.defenseType * 10 + r.monsterState);
        // Starts from a bar at 20 that is still charging, so the full bar and the stopped charge
        // seen below come from this row's frame.
        g_battleFlags.isDefenseEnergyFull = false;
        g_battleChargeBars.defenseChargePercent = 20;
        g_battleChargeBars.isDefenseCharging = true;
        battle->enemy->enemyCurrentState = r.monsterState;
        // The result is a static value of Player, not a member of this battle. The HUD frame takes
        // it and puts -1 back, so a second frame would find nothing to fill.
        Player::setDefenseType(r.defenseType);
        hudFrame();
        EXPECT_EQ(Player::getDefenseType(), -1) << "the result is taken once";
        EXPECT_TRUE(g_battleFlags.isDefenseEnergyFull);
        EXPECT_FALSE(g_battleChargeBars.isDefenseCharging);
        EXPECT_FLOAT_EQ(percent("defense_cd"), 100);
        EXPECT_EQ(battle->defenseButtonGlow->isVisible(), r.glow);
        // Hides the glow before the next row. Left visible from the first two rows, it would make
        // the dead monster's row fail.
        battle->defenseButtonGlow->setVisible(false);
    }
}

TEST_F(BattleHudTest, AfterAKillBothBarsAreFullAndTheNextMonsterMeetsAFullCharge) {
    // Both bars start part filled, at 30 and 40, with their full flags down, so the 100 read after
    // the frame can come only from the fill request.
    g_battleChargeBars.attackChargePercent = 30;
    g_battleChargeBars.defenseChargePercent = 40;
    g_battleFlags.isAttackEnergyFull = false;
    g_battleFlags.isDefenseEnergyFull = false;
    battle->enemy->enemyCurrentState = enemyState::DEAD;
    // This only places the request. The next HUD frame carries it out on both bars and clears it,
    // which the check of getDefenseEnergyBar_ confirms.
    g_battleChargeBars.setAttackAndDefenseEnergyBarFull();
    hudFrame();
    EXPECT_FLOAT_EQ(percent("attack_cd"), 100);
    EXPECT_FLOAT_EQ(percent("defense_cd"), 100);
    EXPECT_FALSE(g_battleChargeBars.getDefenseEnergyBar_()) << "the request is consumed";
    // The next monster enters: the attack stays full, so the first blow is a full-charge one.
    battle->enemy->enemyCurrentState = enemyState::COME;
    // Switching the controls on normally starts the charging. With the attack energy already full
    // it must not, or the bar would begin again for the new monster.
    battle->setOperationPanel(true);
    EXPECT_FALSE(g_battleChargeBars.isAttackCharging) << "a full attack does not charge again";
    hudFrame();
    EXPECT_TRUE(g_battleFlags.isAttackEnergyFull);
    EXPECT_FLOAT_EQ(percent("attack_cd"), 100);
}

TEST_F(BattleHudTest, TheMonstersGuardMarkShowsOnlyWhileItBlocks) {
    struct Row {
        int defenseType, state;
        bool shown;
    };
    // The mark needs two things at once: a defence type other than -1 and the state DEFENSE. The
    // first row has both, and each later row takes one of them away.
    for (const Row& r : {Row{1, enemyState::DEFENSE, true}, Row{-1, enemyState::DEFENSE, false},
                         Row{1, enemyState::DEAD, false}, Row{1, enemyState::COME, false}}) {
        SCOPED_TRACE(std::to_string(r.defenseType) + " " + std::to_string(r.state));
        battle->enemy->setEnemyDefenseType(r.defenseType);
        battle->enemy->enemyCurrentState = r.state;
        hudFrame();
        EXPECT_EQ(battle->monsterGuardLayer->isVisible(), r.shown);
    }
}

TEST_F(BattleHudTest, TheParryMaskFollowsTheParryAndTheHurtFlashTheFreshHit) {
    // One frame with the parry on and one with it off show that the mask is set from the player in
    // each frame and does not stay up by itself.
    battle->player->setIsParry(true);
    hudFrame();
    EXPECT_TRUE(battle->fullSceneLayer->isVisible());
    battle->player->setIsParry(false);
    hudFrame();
    EXPECT_FALSE(battle->fullSceneLayer->isVisible());

    struct Row {
        int state;
        const char* actionTime;
        bool flash;
    };
    // The flash needs the state HIT and an action time below 0.2 seconds: 0.1990 still flashes,
    // 0.2000 no longer does. The last row has a time of 0 but an attacking hero, so it stays dark.
    for (const Row& r : {Row{PlayerState::HIT, "0.0000", true}, Row{PlayerState::HIT, "0.1990", true},
                         Row{PlayerState::HIT, "0.2000", false}, Row{PlayerState::ATTACK, "0.0000", false}}) {
        SCOPED_TRACE(r.actionTime);
        // The action time is held as text, so the rows give it in the form with four decimals.
        battle->player->pyrActDelay = r.actionTime;
        battle->showHurtFlash(r.state);
        EXPECT_EQ(battle->hurtFlashLayer->isVisible(), r.flash);
    }
}

// The riposte takes a touch in the band from y 90 to y 402 while the hero still parries.
struct RiposteCase {
    const char* name;
    // Height of the touch. The touch's x is 360 in each case.
    float y;
    // Whether the hero still parries at the moment of the touch, set after the button has been
    // shown.
    bool parry;
    bool strikes;
};

class BattleHudRiposteTest : public BattleHudTest, public ::testing::WithParamInterface<RiposteCase> {};

// Shows the button under a parry first and only then applies the case, so a dropped parry is
// tested with the button still on the screen.
TEST_P(BattleHudRiposteTest, StrikesOnlyInsideTheBandWhileTheParryHolds) {
    const auto& c = GetParam();
    // The controls must be on beforehand, or the later check that showing the button turns them
    // off would prove nothing.
    battle->setOperationPanel(true);
    g_battleFlags.isPlayBigAttackAni = true;
    battle->player->setIsParry(true);
    battle->showRiposteButton();
    EXPECT_FALSE(g_battleFlags.isPlayBigAttackAni);
    EXPECT_TRUE(battle->riposteButtonLayer->isVisible());
    // The layer is moved to y 90, which is also the lowest height at which a touch strikes.
    EXPECT_EQ(battle->riposteButtonLayer->getPosition(), (engine::Vec2{0, 90}));
    EXPECT_FALSE(battle->attackButtonBgLayer->isTouchEnabled()) << "the controls are off while it shows";
    EXPECT_EQ(battle->bigAttackButtonEft01->getAnimation().getCurrentMovementID(), "attack");

    battle->player->setIsParry(c.parry);
    // Preset to true, so that a strike can be seen to clear it.
    battle->hidden = true;
    g_battleFlags.isClearAttackChargePercent = false;
    // The return value tells whether the touch was taken as a strike. It must agree with the
    // charge flag, which a strike raises and another touch leaves down.
    EXPECT_EQ(battle->onRiposteTouch({{360, c.y}}), c.strikes);
    EXPECT_EQ(g_battleFlags.isClearAttackChargePercent, c.strikes);
    if (c.strikes) {
        EXPECT_FALSE(battle->player->getIsParry());
        EXPECT_FALSE(battle->hidden);
        EXPECT_EQ(g_battleFlags.playerCurrentState, PlayerState::CRITICAL_ATTACK);
        EXPECT_EQ(battle->bigAttackButtonEft02->getAnimation().getCurrentMovementID(), "attack_diffuse");
    }
}

// Both ends belong to the band: 90 and 402 strike, 89 and 403 do not. The last case touches the
// middle, at 246, without a parry.
const RiposteCase kRipostes[] = {
    {"BelowTheBand", 89, true, false}, {"BandBottom", 90, true, true},   {"BandMiddle", 246, true, true},
    {"BandTop", 402, true, true},      {"AboveTheBand", 403, true, false}, {"ParryDropped", 246, false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, BattleHudRiposteTest, ::testing::ValuesIn(kRipostes),
                         [](const auto& info) { return info.param.name; });

TEST_F(BattleHudTest, TheRiposteAnimationsEndGiveTheControlsBackUnlessSomethingDies) {
    for (bool dying : {false, true}) {
        SCOPED_TRACE(dying);
        // The controls go off before each callback, so a button found enabled afterwards was
        // enabled by that callback.
        battle->setOperationPanel(false);
        // The flag hidden is what holds the controls back: with it set, neither animation end may
        // switch them on.
        battle->hidden = dying;
        battle->onRiposteAttackEnd();
        EXPECT_FALSE(battle->riposteButtonLayer->isVisible());
        // The button is parked far off the screen as well as hidden.
        EXPECT_EQ(battle->riposteButtonLayer->getPosition(), (engine::Vec2{-19000, 800}));
        EXPECT_EQ(battle->attackButtonBgLayer->isTouchEnabled(), !dying);
        // Off once more, so the second callback is judged by itself and not by what the first one
        // enabled.
        battle->setOperationPanel(false);
        battle->onRiposteDiffuseEnd();
        EXPECT_EQ(battle->defenseButtonBgLayer->isTouchEnabled(), !dying);
    }
}

TEST_F(BattleHudTest, TheSwitchesSetTouchChargingAndColour) {
    struct Row {
        bool on, locked;
        bool touch, charging;
        engine::Color3B cd;
    };
    const engine::Color3B white{255, 255, 255}, grey{54, 54, 54};
    // The middle row is on but locked: no touch and no charging, yet the normal white. Only
    // switching off turns the bars grey.
    for (const Row& r : {Row{true, false, true, true, white}, Row{true, true, false, false, white},
                         Row{false, false, false, false, grey}}) {
        SCOPED_TRACE(std::to_string(r.on) + std::to_string(r.locked));
        // Both energies are marked not full and no guard result is pending, because either would
        // keep a bar from charging whatever the switch says.
        g_battleFlags.isAttackEnergyFull = false;
        g_battleFlags.isDefenseEnergyFull = false;
        Player::setDefenseType(-1);
        battle->setAttackButtonState(r.on, r.locked);
        battle->setDefenseButtonState(r.on, r.locked);
        EXPECT_EQ(battle->attackButtonBgLayer->isTouchEnabled(), r.touch);
        EXPECT_EQ(battle->defenseButtonBgLayer->isTouchEnabled(), r.touch);
        EXPECT_EQ(g_battleChargeBars.isAttackCharging, r.charging);
        EXPECT_EQ(g_battleChargeBars.isDefenseCharging, r.charging);
        EXPECT_EQ(battle->attackCd->getColor(), r.cd);
        EXPECT_EQ(battle->defenseCd->getColor(), r.cd);
    }
    // A pending guard result keeps the defence from charging: the HUD fills it itself.
    Player::setDefenseType(0);
    battle->setDefenseButtonState(true);
    EXPECT_FALSE(g_battleChargeBars.isDefenseCharging);
    // Puts the static value back to no result, since it belongs to Player and not to this battle.
    Player::setDefenseType(-1);
}

TEST_F(BattleHudTest, AFallenSlotStaysGreyedWhenTheControlsComeOn) {
    // Index 1 is slot 2. The slot dies before the controls come on, so switching them on must not
    // revive its look.
    battle->t_hero_array[1]->setIsAlive(false);
    battle->setOperationPanel(true);
    auto avatar = [&](int s) { return widget("avatar_" + std::to_string(s) + "_gai"); };
    auto name = [&](int s) { return widget("wujiangmingzi_" + std::to_string(s)); };
    for (int s : {1, 3}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(avatar(s)->isEnabled());
        EXPECT_EQ(avatar(s)->getColor(), (engine::Color3B{255, 255, 255}));
        EXPECT_EQ(name(s)->getOpacity(), 255);
    }
    // Slot 2 has fallen and slot 4 was empty from the start; switching the controls on leaves both
    // in the same grey.
    for (int s : {2, 4}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(avatar(s)->isEnabled());
        EXPECT_EQ(avatar(s)->getColor(), (engine::Color3B{54, 54, 54}));
        EXPECT_EQ(name(s)->getOpacity(), 100) << "texts fade instead of turning grey";
    }
    EXPECT_FALSE(battle->avatarTouchOn) << "a fallen slot takes the portraits' touch off";
    EXPECT_EQ(battle->weaponGroup[1]->getColor(), (engine::Color3B{255, 255, 255})) << "the group itself is spared";
}

TEST_F(BattleHudTest, TheTreeStateSparesTheAbsorbHighlights) {
    auto group = battle->weaponGroup[0];
    // A highlight made by hand under slot 1's group, with a child of its own, shows that the
    // exception covers what hangs below the highlight too.
    auto light = engine::ui::Widget::create();
    light->setName("light_1");
    auto inner = engine::ui::Widget::create();
    light->addChild(inner);
    group->addChild(light);
    // Switches the whole group off. The highlight, recognised by its name, keeps its enabled state
    // and white colour, and so does the colour of its child.
    BattleStageScene::setWidgetTreeState(group, false, false);
    EXPECT_TRUE(light->isEnabled());
    EXPECT_EQ(light->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(inner->getColor(), (engine::Color3B{255, 255, 255}));
    // Locked: not enabled, still white.
    BattleStageScene::setWidgetTreeState(group, true, true);
    EXPECT_FALSE(widget("avatar_1_gai")->isEnabled());
    EXPECT_EQ(widget("avatar_1_gai")->getColor(), (engine::Color3B{255, 255, 255}));
    // Takes the slot number counted from 1. Unlike the lock above, a dead hero's slot does turn
    // grey.
    battle->lockDeadHeroSlot(1);
    EXPECT_EQ(widget("avatar_1_gai")->getColor(), (engine::Color3B{54, 54, 54}));
}

TEST_F(BattleHudTest, AnEmptySlotShowsItsEmptyLook) {
    EXPECT_TRUE(visible("battle_head_bg01_4_gai"));
    EXPECT_FALSE(visible("battle_head_bg04_gai"));
    EXPECT_FALSE(visible("wujiangmingzi_4"));
    EXPECT_FALSE(visible("pinjie_4"));
    EXPECT_FALSE(visible("xing_bj_4"));
    EXPECT_FLOAT_EQ(percent("energybar_4_gai"), 0);
    EXPECT_FALSE(visible("avatar_4_gai"));
    EXPECT_FALSE(visible("avatar_wp_004_gai"));
    EXPECT_FALSE(visible("Attribute_4_gai"));
    // An occupied slot for contrast: its name, stars up to the hero's and a full small bar.
    EXPECT_TRUE(visible("wujiangmingzi_1"));
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(widget("wujiangmingzi_1"))->getString(),
              battle->t_hero_array[0]->s_name);
    // The first number in the name is the star and the second the slot, so xing_2_1 is the second
    // star of slot 1.
    EXPECT_TRUE(visible("xing_1_1"));
    EXPECT_FALSE(visible("xing_2_1")) << "the heroes have one star";
    EXPECT_FLOAT_EQ(percent("energybar_1_gai"), 100);
}

TEST_F(BattleHudTest, TheFieldedSlotCarriesTheMarkerAndItsSmallBar) {
    const double max = ManagerBattleBuffer::getInstance().getGeneralsHp(battle->t_hero_array[0]);
    // The bar shows the slot's HP as a share of the hero's maximum from ManagerBattleBuffer: a
    // quarter of it gives 25, with a small tolerance for the division.
    battle->small_blood_value[0] = max / 4;
    hudFrame();
    EXPECT_TRUE(visible("battle_head_above1_gai"));
    EXPECT_FALSE(visible("battle_head_above2_gai"));
    EXPECT_NEAR(percent("energybar_1_gai"), 25, 0.01);
    battle->small_blood_value[0] = -10;
    hudFrame();
    EXPECT_FLOAT_EQ(percent("energybar_1_gai"), 0) << "a small bar never shows below 0";
}

} // namespace
} // namespace battle_test
