/*
 * Shows one hero in full, with stats, skills, stars and equipment slots, and lets the player page
 * through the owned heroes. create() builds the scene once; a page turn goes through HandleInfo,
 * which swaps the hero and repaints the same widgets by way of btnHandleInfo and updateInfo. Taps
 * open popups, several of them through hook slots filled elsewhere. Star-up and grade-up block the
 * screen, send a request, apply the returned record to the hero and play an animation before the
 * result popup. growthEnded lifts that block, so a path that leaves the screen alive has to reach
 * it.
 */
#include "ui/hero/GeneralsDetails.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "platform/NativeUtil.h"
#include "sound/Sound.h"
#include "ui/TopInfo.h"
#include "ui/hero/AdvancedUpgrade.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "ui/hero/RisingStarLayer.h"
#include "ui/hero/UpgradeLayer.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TextEffects.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kPainting = GeneralsDetails::kPaintingFile;
constexpr const char* kTitleBack = "btnHeroList";
constexpr const char* kNotOpen = "未开启";
constexpr const char* kNoSuchGood = "找不到物品。";
constexpr const char* kTooFewSouls = "将魂不足，无法升星武将。";
constexpr const char* kTopStar = "已经升星至顶级，无法升星武将。";
constexpr const char* kTopGrade = "已经进阶到顶级，无法进阶武将。";
constexpr const char* kIncomplete = "装备不齐全，无法进阶武将。";
constexpr const char* kStarEffectBase = "res/Animation/button_effects_rising_star/button_effects_rising_star";
constexpr const char* kGradeEffectBase = "res/Animation/button_effects/button_effects";
constexpr const char* kStarUpBase = "res/Animation/wujiang_shengxing/wujiang_shengxing";
constexpr const char* kGradeUpBase = "res/Animation/shengji_texiao/shengji_texiao";
// Slots count from 1 to 6, and the number is also the suffix of the slot's widget names, so the
// loops over slots start at 1.
constexpr int kSlots = 6;
constexpr float kPaintingDrop = 450;
constexpr float kBonusGap = 6;

// Greys a node through the native helper when there is one and through the node's own flag
// otherwise. Null is ignored, so callers can pass a lookup's result as it is.
void setGray(engine::Node* node) {
    if (!node) return;
    if (g_nativeutil)
        g_nativeutil->setNodeGray(node);
    else
        node->setGrey(true);
}

// An empty path is refused before the file system is asked, so a hero without a picture counts as
// having no file.
bool fileExists(const std::string& path) {
    return !path.empty() && engine::FileUtils::getInstance().isFileExist(path);
}

template <class T = Widget> std::shared_ptr<T> mainWidget(const engine::ui::WidgetIndex& main, const std::string& name) {
    return main.find<T>(name);
}

// Rounds before the cast, because the cast alone would cut the fraction off and print 99.9 as 99.
std::string wholeText(double v) {
    return std::to_string(static_cast<long long>(mathGetRound(v)));
}

// The reply's hero record, when it is one of this hero.
const engine::Json* recordOf(const engine::Json& reply, int heroId) {
    const engine::Json* hero = jsonMember(reply, "hero");
    // A missing heroid reads as -1, so a record without an id does not pass for the hero asked
    // about. The pointer returned points into the reply and is valid only as long as the reply
    // lives.
    if (!hero || !hero->is_object() || initJsonField<int>(*hero, "heroid", -1) != heroId) return nullptr;
    return hero;
}

// An armature registered from its base and marked, or null when its files cannot make one.
engine::ArmaturePtr makeArmature(const std::string& base, const std::string& name) {
    // The files are registered first because the armature is then created by name alone. Callers
    // must take null as a normal answer and go on without the effect.
    loadArmatureJson(base);
    engine::ArmaturePtr armature = engine::Armature::create(name);
    if (!armature || armature->isEmpty()) return nullptr;
    setNodeArmatureType(armature);
    return armature;
}

void guideStep(engine::Node* root) {
    if (g_managerguide) g_managerguide->nextGuideStep(root);
}

} // namespace

// The one shared set of slots, built on the first call. Whoever fills it and the screen that reads
// it get the same object, whatever order their files are initialised in. A slot may be empty, so
// it is tested before each call.
DetailsPopupHooks& detailsPopupHooks() {
    static DetailsPopupHooks hooks;
    return hooks;
}

// Setup happens here and not in a constructor because initUI calls weak_from_this(), which yields
// an empty pointer until a shared_ptr owns the object. The handlers would then never find their
// screen. The equip armature comes last because it is added to the scene that initUI makes.
std::shared_ptr<GeneralsDetails> GeneralsDetails::create(const std::shared_ptr<BaseGenerals>& hero) {
    auto screen = std::make_shared<GeneralsDetails>();
    screen->basegenerals = hero;
    screen->initUI(hero);
    screen->initEquipmentArmature();
    return screen;
}

// Entry point for the scene switch. The hero comes from the request when it carries one; a request
// of another type or without a hero falls through to the roster.
ScreenResult GeneralsDetails::makeScreen(const SceneValue& data) {
    auto request = data.as<GeneralsDetailsData>();
    std::shared_ptr<BaseGenerals> hero = request ? request->hero : nullptr;
    // Without a hero (a bare switch, a sample): the roster's first hero in its own order.
    if (!hero && g_managerweapon) {
        auto owned = g_managerweapon->getAllPlayerHeroList(0);
        g_managerweapon->getHeroSortList(*owned, g_enum_n_hero_sort_type::HOLD);
        if (!owned->empty()) hero = owned->front();
    }
    // With no hero at all the scene holds just the top bar and the screen is null, so a caller
    // must not count on getting a screen object.
    if (!hero) {
        engine::logInfo("hero details: there is no hero to show");
        auto scene = engine::Scene::create();
        LoadgameUI::getInstance().addTopInfo(scene.get(), g_enum_n_top_info_type::GENERALS_DETAILS_AND_GOLD);
        return {scene, nullptr};
    }
    auto screen = create(hero);
    // The screen travels back beside its scene because the handlers hold it weakly: once the last
    // shared pointer to it goes, the taps do nothing.
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::GENERALS_DETAILS, &GeneralsDetails::makeScreen);

// Builds the scene in a fixed order. The scene and the widget index must exist before
// btnHandleInfo, which adds the skeleton to the one and looks names up in the other. Drawing order
// comes from the z values: the painting at -1 lies behind the main layout at 0, effects sit at 1
// and 2, and popups use FUNCTION_LAYER.
void GeneralsDetails::initUI(const std::shared_ptr<BaseGenerals>& hero) {
    basegenerals = hero;
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::GENERALS_DETAILS);
    // An empty widget takes the place of a layout that cannot be loaded, so later code can rely on
    // the pointer not being null.
    if (!widget_info) widget_info = Widget::create();
    widget_info2 = ui.loadWidgetByID(g_enum_n_ui_file_name_id::ORIGINAL_PAINTING);
    if (!widget_info2) widget_info2 = Widget::create();
    // Every refresh looks up some hundred names: one walk of the layout answers them all.
    t_index = std::make_shared<engine::ui::WidgetIndex>(widget_info, kMainFile);

    btnHandleInfo(widget_info, widget_info2);
    scene->addChild(widget_info, 0);
    // Runs after the hero is set, since it compares the owned heroes with basegenerals to pick the
    // page to open on.
    ChangeInfo(widget_info2);

    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::GENERALS_DETAILS_AND_GOLD);
    ui.addBottomMenu(scene.get(), kTitleBack);

    scene->addChild(widget_info2, -1);
    // The screen owns the scene and the scene owns this handler, so a strong capture would make a
    // ring that keeps both alive.
    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    setNodeExitHandler(scene, [weak] {
        if (auto self = weak.lock()) self->onExit();
    });
}

// Makes the equip animation once and leaves it on the scene, where playEquipmentArmature moves and
// replays it. If it cannot be made, the member stays null and equipping goes on without it.
void GeneralsDetails::initEquipmentArmature() {
    armatureStar = makeArmature(getResPathStringUIArmature("zhuangbei"), "zhuangbei");
    if (armatureStar) scene->addChild(armatureStar, 2);
}

void GeneralsDetails::onExit() {
    setClearAllCache();
}

void GeneralsDetails::pushFunctionLayer(const engine::NodePtr& layer) {
    if (scene && layer) scene->addChild(layer, FUNCTION_LAYER);
}

// Paints everything that depends on which hero is shown, then leaves the values that change
// through play to updateInfo. It runs from initUI and again from HandleInfo on each change of
// hero. It adds a skeleton without looking for an earlier one, so a caller that swaps heroes must
// remove the old one first.
void GeneralsDetails::btnHandleInfo(const WidgetPtr&, const WidgetPtr&) {
    if (!basegenerals) return;
    const engine::ui::WidgetIndex& main = *t_index;
    BaseGenerals& hero = *basegenerals;

    engine::SkeletonAnimationPtr skeleton = ManagerWeapon::createWeaponWidthArmature(hero);
    if (skeleton) {
        setNodeArmatureType(skeleton);
        auto place = mainWidget(main, "hero_positionwp");
        skeleton->setPosition(place->getPosition());
        // Anchored at the middle of the bottom edge, so the place widget marks where the figure
        // stands whatever its height.
        skeleton->setAnchorPoint({0.5f, 0});
        skeleton->setScale(1.1f);
        skeleton->setAnimation(0, "standby", true);
        // The tag is how HandleInfo finds this skeleton again to take it away.
        scene->addChild(skeleton, 0, kSkeletonTag);
    }

    mainWidget<ImageView>(main, "icon_fragment_1WP")->loadTexture(getResPathStringGoodsIconType("soul"));
    mainWidget<Text>(main, "genenral_Introduction_contentWP")->setString(hero.getDesccription());
    const UserData& user = UserData::getInstance();
    mainWidget<Text>(main, "owner_name_Wp")->setString(user.getUserName());
    mainWidget<Text>(main, "owner_level_Wp")->setString(std::to_string(user.getUserLevel()));
    mainWidget<ImageView>(main, "icon_fireWP")->loadTexture(getResPathStringHeroNatureType(hero));
    mainWidget<ImageView>(main, "icon_fan_1wp")->loadTexture(getResPathStringHeroWeaponIconType(hero));
    const std::string camp = getResPathStringCamp(hero.getCamp());
    if (!camp.empty()) mainWidget<ImageView>(main, "country_wp")->loadTexture(camp);

    updateInfo();
    // Wired once although this method runs for every hero: the listeners read basegenerals at the
    // moment of the tap, so they follow a page turn by themselves.
    if (!b_controls_wired) wireControls();
}

namespace {

// Writes the same name into three labels and the same rank into five. The name labels count from 1
// and the rank labels from 0. The last of each set takes the colour of the hero's grade, and the
// others keep the colour they have.
void writeNames(const engine::ui::WidgetIndex& main, const BaseGenerals& hero) {
    const engine::Color3B c = hero.getHeroGradeTextColor();
    for (int i = 1; i <= 3; ++i) {
        auto name = mainWidget<Text>(main, "name_wp_" + std::to_string(i));
        name->setString(hero.getName());
        if (i == 3) name->setTextColor({c.r, c.g, c.b, 255});
    }
    for (int i = 0; i <= 4; ++i) {
        auto rank = mainWidget<Text>(main, "rank_wp_" + std::to_string(i));
        rank->setString(hero.getRankTypeString());
        if (i == 4) rank->setTextColor({c.r, c.g, c.b, 255});
    }
}

// A value and its bonus beside it, the bonus just after the value's text.
void writeStat(const engine::ui::WidgetIndex& main, const char* valueName, const std::string& value, const char* bonusName,
               const std::string& bonus) {
    auto label = mainWidget<Text>(main, valueName);
    label->setString(value);
    // A null bonus name marks a stat without an equipment share, and the value stands alone.
    if (!bonusName) return;
    auto extra = mainWidget<Text>(main, bonusName);
    extra->setString("+" + bonus);
    // The size is read after setString, so it is that of the new text. With the label at x 100, a
    // width of 60 and an anchor of 0.5, its right edge is 100 + 60 * 0.5 = 130, and the bonus
    // starts at 136.
    const engine::Size size = label->getContentSize();
    const engine::Vec2 anchor = label->getAnchorPoint();
    // Only the horizontal anchor goes to the left edge, so that the x set below is where the bonus
    // text begins; its height on the line stays.
    extra->setAnchorPoint({0, extra->getAnchorPoint().y});
    extra->setPositionX(label->getPositionX() + size.width * (1 - anchor.x) + kBonusGap);
}

} // namespace

// Splits the hero's totals into base and equipment share. The share is subtracted from the total
// for the first number and written beside it as the bonus, so the two add up to the total: with
// 1200 health of which 200 comes from equipment, the labels get 1000 and 200.
void GeneralsDetails::showStats() {
    const BaseGenerals& hero = *basegenerals;
    const ManagerWeapon* roster = g_managerweapon.get();
    // Without a roster the share is 0, so the whole total appears as the base value.
    auto share = [&](int kind) { return roster ? roster->getTotalEquipmentValue(kind, hero) : 0.0; };
    namespace add = g_enum_n_equipment_add_value;
    const double hp = share(add::HP), ap = share(add::AP), dp = share(add::DP);
    const double crit = share(add::VIOLENCE), hpRec = share(add::HP_RECOVER), mpRec = share(add::MAGIC_RECOVER);
    const engine::ui::WidgetIndex& m = *t_index;
    writeStat(m, "HP_num_wp", wholeText(hero.getHp() - hp), "HP_rankWp", skillValueText(hp));
    writeStat(m, "attack_num_wp", wholeText(hero.getAttack() - ap), "attack_rank_up", skillValueText(ap));
    writeStat(m, "defense_num_wp", wholeText(hero.getDefense() - dp), "defense_rankwp", skillValueText(dp));
    writeStat(m, "crit_num_wp", skillValueText(hero.getCrit() - crit), "crit_rank_wp", skillValueText(crit));
    writeStat(m, "life_recovery_numWP", skillValueText(hero.getHpRecovery() - hpRec), "life_recovery_rankWP",
              skillValueText(hpRec));
    writeStat(m, "energy_recovery_numWP", skillValueText(hero.getEnergyRecovery() - mpRec), "energy_recovery_rankWP",
              skillValueText(mpRec));
    writeStat(m, "attack_speed_rankWP", skillValueText(hero.getAttackSpeed()), nullptr, "");
    writeStat(m, "def_mantain_numwp", skillValueText(hero.getDefenseSustain()), nullptr, "");
    writeStat(m, "Fortune_numwp", skillValueText(hero.getLuck()), nullptr, "");
    // The growth values belong to the current star; a star with no value on record shows as 0.
    const int star = hero.getStarCurrent();
    writeStat(m, "life_growth_numwp", skillValueText(hero.getStarGrowingValueHp(star).value_or(0)), nullptr, "");
    writeStat(m, "attack_growth_numwp", skillValueText(hero.getStarGrowingValueAp(star).value_or(0)), nullptr, "");
    writeStat(m, "defense_growth_numwp", skillValueText(hero.getStarGrowingValueDp(star).value_or(0)), nullptr, "");
    writeStat(m, "fighting_Num_Wp", std::to_string(getEquationGeneralsAPValue(hero)), nullptr, "");
}

// Lights the star button and its effect when the souls suffice, and darkens it otherwise. The
// effect's presence under its tag doubles as the memory of the lit state, so repeated refreshes do
// not stack effects. Holding 30 of 50 removes it, and 50 of 50 adds it.
void GeneralsDetails::showStarButton(int held, int need) {
    auto button = w("star_up_buttonWP");
    auto panel = w("general_information_Wp");
    // A need of 0 or less counts as full, in line with updateInfo, which fills the soul bar in
    // that case.
    const bool full = need <= 0 || held >= need;
    auto removeEffect = [&] {
        if (engine::NodePtr effect = panel->getChildByTag(kStarEffectTag)) effect->removeFromParent();
        button->setBright(false);
    };
    if (!full) {
        removeEffect();
        return;
    }
    if (!panel->getChildByTag(kStarEffectTag)) {
        button->setBright(true);
        if (engine::ArmaturePtr effect = makeArmature(kStarEffectBase, "button_effects_rising_star")) {
            effect->getAnimation().playWithIndex(0, -1, 1);
            effect->setPosition(button->getPositionX() + 2, button->getPositionY() - 47);
            effect->setAnchorPoint({0.5f, 0});
            // Added to the panel and not to the scene, so the effect disappears with the panel
            // when the player switches it off.
            panel->addChild(effect, 0, kStarEffectTag);
        }
    }
    // This check comes last because it overrides the soul count: at the top star the effect goes
    // again, even if it was added just above, and the button darkens.
    if (basegenerals->getStarCurrent() >= g_generals_star_max_num) removeEffect();
}

// Lights the grade button once the equipment is complete. Its effect hangs on the scene, unlike
// the star effect, so both the search and the removal go through the scene.
void GeneralsDetails::showGradeButton() {
    auto button = w("hero_upgrade_Weaponry");
    if (!ManagerWeapon::isGeneralsEquitmentComplete(*basegenerals)) {
        button->setBright(false);
        if (engine::NodePtr effect = scene->getChildByTag(kGradeEffectTag)) effect->removeFromParent();
        return;
    }
    // An effect already there is left running, so a refresh, or a turn from one fully equipped
    // hero to another, does not restart it.
    if (scene->getChildByTag(kGradeEffectTag)) return;
    button->setBright(true);
    if (engine::ArmaturePtr effect = makeArmature(kGradeEffectBase, "button_effects")) {
        effect->getAnimation().playWithIndex(0, -1, 1);
        // The button's position is relative to its parent while the effect sits on the scene, so
        // the point is converted to world coordinates first.
        const engine::Vec2 at = button->getParent() ? button->getParent()->convertToWorldSpace(button->getPosition())
                                                    : button->getPosition();
        effect->setPosition(at.x, at.y - 35);
        effect->setAnchorPoint({0.5f, 0});
        scene->addChild(effect, 1, kGradeEffectTag);
    }
}

void GeneralsDetails::showSkills() {
    const BaseGenerals& hero = *basegenerals;
    for (int i = 1; i <= g_n_max_skill_length; ++i) {
        // The tag carries the skill's number to the tap handler, which reads it from the widget it
        // is given. It has to stay in step with the loop index, which starts at 1.
        w("icon_skill" + std::to_string(i) + "_Wp")->setTag(i);
        auto icon = w<ImageView>("icon_J" + std::to_string(i) + "_Wp");
        std::shared_ptr<BaseSkill> skill = hero.getBaseSkillByIndex(i);
        // A hero without a skill at this index keeps the icon that is there and shows level 0.
        if (skill) icon->loadTexture(getResPathStringSkillIcon(skill->getIcon()));
        w<Text>("dengji_" + std::to_string(i))
            ->setString("Lv." + std::to_string(skill ? skill->getLevel() : 0));
        // The icons are reused from hero to hero, so grey is switched off before the skills this
        // hero has not opened get theirs.
        icon->setGrey(false);
        if (!hero.isSkillOpen(i)) setGray(icon.get());
    }
}

// Repaints every value that play can change: experience, souls, stats, stars, buttons, skills and
// slots. It can be called again at any time, since it writes over the same widgets, and it does
// nothing without a hero or a layout.
void GeneralsDetails::updateInfo() {
    if (!basegenerals || !widget_info) return;
    BaseGenerals& hero = *basegenerals;
    // Must come before the rest, because the slots below are drawn from the states this call
    // brings up to date.
    if (g_managerweapon) g_managerweapon->updateEquitmentState(hero);

    const int held = g_managerweapon ? g_managerweapon->getHoldSoulNum(hero) : 0;
    // Without a roster both numbers are 0, which the code below treats as a full bar.
    const int need = g_managerweapon ? g_managerweapon->getStarMaxSoul(hero.getStarCurrent()) : 0;

    auto expBar = w<engine::ui::LoadingBar>("grade_progress_wp");
    // A maximum of 0 gives no ratio to draw, so the bar is shown full instead of being divided by
    // zero.
    if (hero.getExperiencelMax() > 0)
        setProgressbarPercent(*expBar, double(hero.getExperienceCurrent()), double(hero.getExperiencelMax()));
    else
        expBar->setPercent(100);
    w<Text>("hero_levelwp")->setString(std::to_string(hero.getLevelCurrent()));
    auto soulBar = w<engine::ui::LoadingBar>("fragment_progressWP");
    if (need > 0)
        setProgressbarPercent(*soulBar, held, need);
    else
        soulBar->setPercent(100);
    w<Text>("soul_before_numwp")->setString(std::to_string(held));
    w<Text>("soul_after_numwp")->setString(std::to_string(need));

    showStats();
    // Star widgets count from 1, so a hero at star 3 shows star_Wp1 to star_Wp3 and hides the
    // rest.
    for (int i = 1; i <= g_generals_star_max_num; ++i)
        w("star_Wp" + std::to_string(i))->setVisible(i <= hero.getStarCurrent());
    writeNames(*t_index, hero);
    showStarButton(held, need);
    showGradeButton();
    showSkills();
    updateInfoEquipment();
}

// Draws each slot from its state alone: a neutral look first, then the changes of that state. It
// relies on the states being current and does not compute them.
void GeneralsDetails::updateInfoEquipment() {
    if (!basegenerals || !widget_info) return;
    const BaseGenerals& hero = *basegenerals;
    namespace st = g_enum_n_weapon_equipment_state;
    for (int i = 1; i <= kSlots; ++i) {
        const std::string n = std::to_string(i);
        auto worn = w<ImageView>("imgEquipment" + n);
        auto badge = w<ImageView>("equipped_WP0" + n);
        auto plus = w<ImageView>("plus_WP" + n);
        auto needed = w<ImageView>("No_open_Wp0" + n);
        auto frame = w<ImageView>("equip_frame_wp" + n);
        // The widgets still show the last hero or state, so each slot is set back before the
        // switch. A state that has no case, or a worn piece that cannot be found, ends up with
        // this look.
        worn->setVisible(false);
        badge->setVisible(false);
        plus->setVisible(false);
        needed->setVisible(true);
        frame->loadTexture(getResPathStringGoodsIconType("white_2"));

        const int state = hero.getEquipmentState(i);
        // The piece may be null, when there is no goods manager or the lookup finds nothing. The
        // code below then leaves the picture as it is instead of loading another.
        std::shared_ptr<BaseGood> piece =
            g_managergood ? g_managergood->getEquitmentById(hero.getNeedEquipmentId(i)) : nullptr;
        // Shows the piece the slot asks for in grey, as a sign that it is not being worn.
        auto showNeeded = [&] {
            if (piece) needed->loadTexture(getResPathStringGoodsIconType(piece->getRes()));
            setGray(needed.get());
        };
        auto showBadge = [&](const char* picture) {
            badge->setVisible(true);
            badge->loadTexture(getResPathStringPavoUIImage(picture));
        };
        auto showPlus = [&](const char* picture) {
            plus->setVisible(true);
            plus->loadTexture(getResPathStringPavoUIImage(picture));
        };
        switch (state) {
        case st::LEVEL_NO_ENOUGH:
            showBadge("equip_no");
            showPlus("plus_yellow2");
            showNeeded();
            break;
        case st::CAN_EQUIPMENT:
            showBadge("can_be_equipped");
            showPlus("plus_green1");
            showNeeded();
            break;
        case st::SYNTHESIS:
            showBadge("synthesis_of");
            showPlus("plus_green1");
            showNeeded();
            break;
        case st::NOT_EQUIPMENT:
            showBadge("equipment_no");
            showNeeded();
            break;
        // The slot asks for nothing at this grade, so the needed picture is hidden too; onSlotTap
        // answers a tap on it with a tip.
        case st::EMPTY_EQUIPMENT:
            showBadge("not_open");
            needed->setVisible(false);
            break;
        // A worn piece appears in full colour, and grey is switched off here because flyWornPieces
        // leaves these pictures grey after a grade-up. The frame follows the grade of the piece.
        case st::ALREADY_EQUIPMENT:
            if (piece) {
                worn->setVisible(true);
                worn->setGrey(false);
                worn->loadTexture(getResPathStringGoodsIconType(piece->getRes()));
                frame->loadTexture(getResPathStringGoodsIconType(piece->getStringGrade() + "_2"));
            }
            break;
        default:
            break;
        }
    }
    LoadgameUI::getInstance().flushBottomMenu();
}

// --- controls ---

void GeneralsDetails::wireControls() {
    // Set at once, so that later calls of btnHandleInfo do not add the listeners again.
    b_controls_wired = true;
    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    // Attaches an action to the end of a tap. The screen is locked for the length of the call, so
    // it cannot vanish under its own handler, and once it is gone the tap does nothing. The name
    // is read during the call and not stored, which is why passing a temporary string's c_str()
    // below is sound.
    auto onEnd = [weak](const char* name, std::function<void(GeneralsDetails&, Widget*)> act) {
        auto self = weak.lock();
        if (!self) return;
        self->w(name)
            ->addTouchEventListener([weak, act](Widget* sender, engine::TouchPhase phase) {
                if (phase != engine::TouchPhase::Ended) return;
                if (auto screen = weak.lock()) act(*screen, sender);
            });
    };
    onEnd("general_informationswitch_Wp", [](GeneralsDetails& s, Widget*) {
        playKitEffect("ui");
        // Each panel flips its own visibility, so the two trade places as long as the layout
        // starts with one shown and the other hidden.
        for (const char* name : {"general_Panelwp", "general_information_Wp"}) {
            auto panel = s.w(name);
            panel->setVisible(!panel->isVisible());
        }
    });
    onEnd("grade_progress_bgwp", [](GeneralsDetails& s, Widget*) {
        playKitEffect("ui");
        s.openUpgradeLayer();
    });
    onEnd("fragment_progress_bgwp", [](GeneralsDetails& s, Widget*) {
        playKitEffect("ui");
        // Calling an empty std::function throws, so the slot is tested first and the tap ends in a
        // log line.
        if (!detailsPopupHooks().showDropBattleBySoul) {
            engine::debugLog("hero details: nothing shows where souls drop yet");
            return;
        }
        s.openPopup(detailsPopupHooks().showDropBattleBySoul(s.scene.get(), s, s.basegenerals->getStarSoulId(),
                                                             g_enum_n_dropbattle_show_type::MAIN_SOULS));
    });
    for (int i = 1; i <= g_n_max_skill_length; ++i) {
        onEnd(("icon_skill" + std::to_string(i) + "_Wp").c_str(), [](GeneralsDetails& s, Widget* sender) {
            playKitEffect("ui");
            // showSkills sets this tag on each refresh, and updateInfo has run before the controls
            // are wired, so the number is there by the first tap.
            const int skill = sender->getTag();
            if (!detailsPopupHooks().showSkillUpgrade) {
                engine::debugLog("hero details: nothing shows a skill's upgrade yet");
                return;
            }
            std::weak_ptr<GeneralsDetails> w = s.weak_from_this();
            // The second argument runs when the popup closes: it moves the guide on once more and
            // hands it the hero shown by then. The screen may have gone in the meantime, hence the
            // weak pointer and the test of the scene.
            s.openPopup(detailsPopupHooks().showSkillUpgrade(s, s.basegenerals, skill), [w] {
                auto self = w.lock();
                if (!self || !self->scene) return;
                auto data = std::make_shared<GeneralsDetailsData>();
                data->hero = self->basegenerals;
                if (g_managerguide) g_managerguide->nextGuideStep(self->scene.get(), data);
            });
            guideStep(s.scene.get());
        });
    }
    for (int i = 1; i <= kSlots; ++i)
        wireSlot(i);
    // These two buttons send requests, so they pass through the touch guard of the HTTP kind
    // instead of the plain onEnd helper. onStarUp and onGradeUp release the guard through
    // resetButtonTouchTime or growthEnded.
    for (const char* name : {"star_up_buttonWP", "hero_upgrade_Weaponry"}) {
        const bool star = std::string(name) == "star_up_buttonWP";
        w(name)->addTouchEventListener([weak, star](Widget* sender, engine::TouchPhase phase) {
            // Asked in every touch phase and ahead of the phase test, so a touch the guard refuses
            // goes no further.
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            if (star)
                self->onStarUp(sender);
            else
                self->onGradeUp(sender);
        });
    }
}

// Gives a slot's button its number as a tag and reads it back on the tap. The sound comes when the
// finger goes down, the action when it lifts.
void GeneralsDetails::wireSlot(int slot) {
    auto button = w("Button_Wp_0" + std::to_string(slot));
    button->setTag(slot);
    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    button->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Began) playKitEffect("ui");
        if (phase != engine::TouchPhase::Ended) return;
        if (auto self = weak.lock()) self->onSlotTap(sender->getTag());
    });
}

void GeneralsDetails::onSlotTap(int slot) {
    if (!basegenerals) return;
    // A closed slot first: it needs nothing, so there is nothing to look up.
    if (basegenerals->getEquipmentState(slot) == g_enum_n_weapon_equipment_state::EMPTY_EQUIPMENT) {
        if (g_dialogtip) g_dialogtip->setShow(kNotOpen);
        return;
    }
    // A slot whose piece is not found ends with a tip. The code after this can rely on the good
    // being there.
    std::shared_ptr<BaseGood> good =
        g_managergood ? g_managergood->createBaseGoodById(basegenerals->getNeedEquipmentId(slot)) : nullptr;
    if (!good) {
        if (g_dialogtip) g_dialogtip->setShow(kNoSuchGood);
        return;
    }
    const DetailsPopupHooks& hooks = detailsPopupHooks();
    // The good itself decides which popup opens: one meant to be synthesised goes to the
    // synthesis, and any other kind to the list of places where it drops.
    if (good->getPriorityType() == g_enum_n_priority_type::SYNTHESIS) {
        if (!hooks.showSynthesis) {
            engine::debugLog("hero details: nothing shows a piece's synthesis yet");
            return;
        }
        openPopup(hooks.showSynthesis(scene.get(), *this, slot));
    } else {
        if (!hooks.showDropBattle) {
            engine::debugLog("hero details: nothing shows where a piece drops yet");
            return;
        }
        openPopup(hooks.showDropBattle(scene.get(), *this, slot, g_enum_n_dropbattle_show_type::MAIN_EQUITMENT));
    }
    // Reached only after the popup has been asked for; the early returns above leave the guide
    // where it stands.
    guideStep(scene.get());
}

// Puts a popup on the scene, plays its opening and ties its closing to onClose. A missing layer
// means the hook had nothing to show, and onClose is then dropped without being called. A layer
// without a popup object is still added, but gets neither the opening nor the close handling.
void GeneralsDetails::openPopup(const PopupLayer& shown, std::function<void()> onClose) {
    if (!shown.layer) return;
    pushFunctionLayer(shown.layer);
    if (shown.popup) {
        setLayerScaleTo(*shown.popup);
        closeLayer(*shown.popup, shown.layer, std::move(onClose));
    }
}

// Opens the level popup directly, without a hook. Its send function is passed as the close
// callback, so it runs when the layer closes and not when it opens.
void GeneralsDetails::openUpgradeLayer() {
    auto popup = UpgradeLayer::create();
    UpgradeLayer::Shown shown = popup->showUpgradeInfo(shared_from_this(), basegenerals);
    pushFunctionLayer(shown.layer);
    setLayerScaleTo(*popup);
    closeLayer(*popup, shown.layer, shown.send);
    guideStep(scene.get());
}

// --- the page view ---

void GeneralsDetails::ChangeInfo(const WidgetPtr& painting) {
    // Builds one painting page for each owned hero. t_page_heroes keeps the heroes in the same
    // order as the pages, so a page index is also an index into that list. Whatever changes one
    // has to change the other.
    auto pages = findWidget<engine::ui::PageView>(painting, "PageView_4", kPainting);
    auto pageTemplate = findWidget(painting, "Panel_6", kPainting);
    auto left = findWidget(painting, "left", kPainting);
    auto right = findWidget(painting, "right", kPainting);
    pages->removeAllPages();
    left->setVisible(false);
    right->setVisible(false);
    // The template is hidden and merely copied, so each copy has to be made visible again.
    pageTemplate->setVisible(false);

    t_page_heroes.clear();
    // Stays 0 when the hero shown is not among the owned ones; the view then opens on the first
    // page while basegenerals keeps its hero.
    std::size_t shown = 0;
    if (g_managerweapon) {
        std::shared_ptr<GeneralsPtrList> owned = g_managerweapon->getAllPlayerHeroList(0);
        g_managerweapon->getHeroSortList(*owned, g_enum_n_hero_sort_type::HOLD);
        t_page_heroes.assign(owned->begin(), owned->end());
    }
    for (std::size_t k = 0; k < t_page_heroes.size(); ++k) {
        const BaseGenerals& hero = *t_page_heroes[k];
        WidgetPtr page = pageTemplate->clone();
        page->setVisible(true);
        auto drawing = std::dynamic_pointer_cast<ImageView>(getNodeChildByName(page, "hero_drawing"));
        if (drawing) {
            const std::string picture = getResPathStringHeroProtos(hero);
            // A picture that does not exist is not loaded, and the page keeps what the template
            // shows.
            if (fileExists(picture)) drawing->loadTexture(picture);
            // Each hero carries its own offset for the drawing. The constant lowers it, so a
            // stored height of 600 becomes 150.
            drawing->setPosition(float(hero.n_xiangxi_pos_x), float(hero.n_xiangxi_pos_y) - kPaintingDrop);
        }
        pages->addPage(page);
        // Compares pointers and not ids, so the page is found only if the hero is the very object
        // the roster holds.
        if (t_page_heroes[k] == basegenerals) shown = k;
    }
    runActionArrow(left, true);
    runActionArrow(right, false);

    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    std::weak_ptr<engine::ui::PageView> weakPages = pages;
    // Turns by one page for an arrow. An empty view ends it early, because the upper bound below
    // would be -1 and the hero list has nothing to index.
    auto turnBy = [weak, weakPages](int step) {
        auto self = weak.lock();
        auto view = weakPages.lock();
        if (!self || !view || view->getPages().empty()) return;
        playKitEffect("ui");
        // Keeps the target within the pages. Of five pages, a step back from page 0 gives -1 and
        // is held at 0, and a step on from page 4 gives 5 and is held at 4. The signed type
        // matters, since an unsigned -1 would become a huge index.
        const long target = std::clamp<long>(view->getCurrentPageIndex() + step, 0, long(view->getPages().size()) - 1);
        view->scrollToPage(std::size_t(target));
        // The page event below reports the hero as well. The double call does no harm, because
        // HandleInfo ignores the hero already shown.
        self->HandleInfo(self->t_page_heroes[std::size_t(view->getCurrentPageIndex())]);
    };
    right->setTouchEnabled(true);
    left->setTouchEnabled(true);
    right->addTouchEventListener([turnBy](Widget*, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Began) turnBy(1);
    });
    left->addTouchEventListener([turnBy](Widget*, engine::TouchPhase phase) {
        if (phase == engine::TouchPhase::Began) turnBy(-1);
    });
    // Covers swipes as well as arrows: whenever the view reports a page, the arrows are set and
    // the hero follows. The index is checked against the hero list before use.
    pages->addEventListener([weak](engine::ui::PageView* view, engine::ui::PageViewEvent) {
        auto self = weak.lock();
        if (!self) return;
        const long page = view->getCurrentPageIndex();
        handleDisplayArrow(page, self->widget_info2, view->getPages().size());
        if (page >= 0 && std::size_t(page) < self->t_page_heroes.size())
            self->HandleInfo(self->t_page_heroes[std::size_t(page)]);
    });
    if (!t_page_heroes.empty()) pages->setCurrentPageIndex(shown);
    // Sets the arrows for the opening page, so that they are right before the view has reported
    // its first turn.
    handleDisplayArrow(long(shown), painting, t_page_heroes.size());
}

// Hides the arrow that leads nowhere. With three pages, page 0 shows the right one, page 1 both
// and page 2 the left one; with one page or none, both are hidden. That case is tested first, as
// page 0 would otherwise show an arrow to the right.
void GeneralsDetails::handleDisplayArrow(long page, const WidgetPtr& painting, std::size_t pageCount) {
    auto left = findWidget(painting, "left", kPainting);
    auto right = findWidget(painting, "right", kPainting);
    if (pageCount <= 1) {
        left->setVisible(false);
        right->setVisible(false);
    } else if (page <= 0) {
        left->setVisible(false);
        right->setVisible(true);
    } else if (page >= long(pageCount) - 1) {
        right->setVisible(false);
        left->setVisible(true);
    } else {
        left->setVisible(true);
        right->setVisible(true);
    }
}

// Switches the screen to another hero without building a new scene. A null hero or the one already
// shown is ignored, which lets several listeners report the same page.
void GeneralsDetails::HandleInfo(const std::shared_ptr<BaseGenerals>& hero) {
    if (!hero || hero == basegenerals) return;
    // A growth on its way belongs to the hero it was asked for; the page stays until it is over.
    if (b_growing) return;
    // Removed before btnHandleInfo adds the next one under the same tag; otherwise two figures
    // would stand on the same spot.
    if (engine::NodePtr old = scene->getChildByTag(kSkeletonTag)) old->removeFromParent();
    basegenerals = hero;
    btnHandleInfo(widget_info, widget_info2);
}

// --- the equip show ---

void GeneralsDetails::playEquipmentArmature(const WidgetPtr& slotButton, const std::shared_ptr<BaseGood>& equipment) {
    // Plays the equip show over a slot: the shared armature moves to the button, then come the
    // sound and the rising numbers. Without an armature or a button the last two still happen.
    if (armatureStar && slotButton) {
        armatureStar->setAnchorPoint(slotButton->getAnchorPoint());
        // The armature is a child of the scene, so the button's place is converted from its
        // parent's coordinates to world ones.
        const engine::Vec2 at = slotButton->getParent()
                                    ? slotButton->getParent()->convertToWorldSpace(slotButton->getPosition())
                                    : slotButton->getPosition();
        armatureStar->setPosition(at);
        armatureStar->getAnimation().playWithIndex(0, -1, 0);
    }
    if (g_sound) g_sound->playEffect("chuan_zhuangbei");
    // The equip show passes the piece and leaves the last two arguments null. The growth shows do
    // the reverse and pass the hero's earlier copy and the new record.
    setNumEffects(scene, w("hero_positionwp"), equipment, nullptr, nullptr);
}

// --- star-up and grade-up ---

void GeneralsDetails::blockTouches(bool on) {
    setLayerTouch(on, scene);
}

// Undoes the three things a growth starts with: the button's touch guard, the b_growing flag and
// the block on touches. A failed request, a reply without a record and the opening of the result
// all come through here. A new way out that skips it would leave the screen dead to touch. The
// button is held weakly and may be gone already.
void GeneralsDetails::growthEnded(const std::weak_ptr<Widget>& button) {
    if (auto b = button.lock()) resetButtonTouchTime(b.get());
    b_growing = false;
    blockTouches(false);
}

namespace {

// What an accepted star-up changes of the data model, and the values its popup shows.
RisingStarValues applyStarUp(BaseGenerals& hero, const engine::Json& record) {
    // The order matters. The old values and the soul price are read first, because the record
    // raises the star and later reads answer for the new one. For a hero at star 2, the price and
    // old growth are those of star 2, and after the record the new growth is that of star 3. It
    // needs no screen, so a reply can be applied after the player has left.
    RisingStarValues v;
    v.oldStar = hero.getStarCurrent();
    v.oldAp = hero.getStarGrowingValueAp(v.oldStar).value_or(0);
    v.oldDp = hero.getStarGrowingValueDp(v.oldStar).value_or(0);
    v.oldHp = hero.getStarGrowingValueHp(v.oldStar).value_or(0);
    v.oldFrame = getResPathGeneralsAvatarBottomFrame(hero);
    const int need = g_managerweapon ? g_managerweapon->getStarMaxSoul(v.oldStar) : 0;
    if (g_managergood && need > 0) g_managergood->reduceHoldBaseGoogNumById(hero.getStarSoulId(), need);
    if (g_managerweapon) g_managerweapon->updataGeneralsInfoByNetData(record, true);
    if (g_managerachievement) g_managerachievement->addAchievementValueByType(g_enum_n_finish_achievement_type::RISINGSTAR, 1);
    // Read again on purpose, since the record has been applied in between.
    const int star = hero.getStarCurrent();
    v.newAp = hero.getStarGrowingValueAp(star).value_or(0);
    v.newDp = hero.getStarGrowingValueDp(star).value_or(0);
    v.newHp = hero.getStarGrowingValueHp(star).value_or(0);
    v.level = hero.getLevelCurrent();
    v.newFrame = getResPathGeneralsAvatarBottomFrame(hero);
    return v;
}

// Carries what gradeUpAccepted needs after the record has overwritten the hero: the numbers for
// the popup and the pieces that are about to fly off.
struct GradeUpChange {
    AdvancedValues values;
    std::vector<std::pair<int, int>> worn; // slot, the piece it wore
};

// What an accepted grade-up changes: the record, the slots of the new grade (the worn pieces are used up)
// and the count; the worn pieces noted first for their flying copies.
GradeUpChange applyGradeUp(BaseGenerals& hero, const engine::Json& record) {
    GradeUpChange c;
    // Noted before the record is applied, since getNeedEquipmentId afterwards answers for the new
    // grade and the old pieces could not be found again.
    for (int i = 1; i <= kSlots; ++i)
        if (hero.getEquipmentState(i) == g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT)
            c.worn.emplace_back(i, hero.getNeedEquipmentId(i));
    c.values.oldFrame = getResPathGeneralsAvatarBottomFrame(hero);
    c.values.oldHp = hero.getHp();
    c.values.oldPower = getEquationGeneralsAPValue(hero);
    if (g_managerweapon) {
        g_managerweapon->updataGeneralsInfoByNetData(record, true);
        // Follows the record, so that the slots are reset for the grade the hero has now.
        g_managerweapon->resetEquitmentState(hero);
    }
    // The rank is read after the update, so the achievement counts for the grade just reached.
    if (g_managerachievement)
        g_managerachievement->addAchievementValueByType(g_enum_n_finish_achievement_type::ADVANCED, 1,
                                                        hero.getRankType());
    c.values.newHp = hero.getHp();
    c.values.newPower = getEquationGeneralsAPValue(hero);
    return c;
}

} // namespace

// Checks a star-up on the client, then asks the server. Too few souls or the top star end in a tip
// with the button released. Nothing of the hero changes here; that waits for the reply.
void GeneralsDetails::onStarUp(Widget* button) {
    playKitEffect("ui");
    setButtonTouchTime(button);
    if (!basegenerals || b_growing) return;
    const BaseGenerals& hero = *basegenerals;
    const int held = g_managerweapon ? g_managerweapon->getHoldSoulNum(hero) : 0;
    const int need = g_managerweapon ? g_managerweapon->getStarMaxSoul(hero.getStarCurrent()) : 0;
    if (held < need) {
        if (g_dialogtip) g_dialogtip->setShow(kTooFewSouls);
        resetButtonTouchTime(button);
        return;
    }
    if (hero.getStarCurrent() >= g_generals_star_max_num) {
        if (g_dialogtip) g_dialogtip->setShow(kTopStar);
        resetButtonTouchTime(button);
        // The glow may still be there from before the top star was reached, so the refusal clears
        // it as well.
        if (engine::NodePtr effect = w("general_information_Wp")->getChildByTag(kStarEffectTag))
            effect->removeFromParent();
        return;
    }
    // Set before the request goes out. It turns away a second tap and also keeps HandleInfo from
    // changing the hero, which starUpAccepted depends on.
    b_growing = true;
    blockTouches(true);
    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton =
        std::dynamic_pointer_cast<Widget>(button->shared_from_this());
    // The hero is held strongly and the screen weakly: if the player leaves while the request
    // runs, the accepted change still reaches the data.
    std::shared_ptr<BaseGenerals> target = basegenerals;
    const int heroId = hero.getId();
    sendHttpJson(g_enum_http_api_id::UP_HERO_STAR, engine::Json{{"heroId", heroId}},
                 [weak, weakButton, target, heroId](bool ok, const engine::Json& reply) {
                     auto self = weak.lock();
                     // On failure the server's own message becomes the tip, and it appears even
                     // when the screen is gone.
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         if (self) self->growthEnded(weakButton);
                         return;
                     }
                     const engine::Json* record = recordOf(reply, heroId);
                     if (!record) {
                         engine::logInfo("upHeroStar: the reply carries no record of hero %d; nothing changed", heroId);
                         if (self) self->growthEnded(weakButton);
                         return;
                     }
                     // The souls are spent on the server already, so the change is applied without
                     // a show.
                     if (!self || !self->scene) {
                         applyStarUp(*target, *record);
                         return;
                     }
                     self->starUpAccepted(*record, weakButton);
                 });
}

void GeneralsDetails::starUpAccepted(const engine::Json& record, const std::weak_ptr<Widget>& button) {
    // This is still the hero the request was sent for, because HandleInfo turns to no other while
    // b_growing is set.
    std::shared_ptr<BaseGenerals> hero = basegenerals;
    // Copied before applyStarUp changes the hero, since the number effects need the earlier values
    // to set against the record.
    std::shared_ptr<BaseGenerals> before = hero->clone();
    const RisingStarValues values = applyStarUp(*hero, record);

    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    // Runs at the end of the animation, or at once when there is none. It can be called much
    // later, so it holds its values by copy and tests again that the screen and its scene exist.
    auto openResult = [weak, hero, values, button] {
        auto self = weak.lock();
        if (!self || !self->scene) return;
        auto popup = RisingStarLayer::create();
        engine::NodePtr layer = popup->showRisingStarInfo(self, hero, values);
        self->pushFunctionLayer(layer);
        setLayerScaleTo(*popup);
        closeLayer(*popup, layer);
        // The block is lifted only after the popup is on the scene, so no tap can reach the screen
        // between the animation and the result.
        self->growthEnded(button);
        if (g_sound) g_sound->playEffect("pinjie_up");
    };
    auto place = w("hero_positionwp");
    engine::ArmaturePtr show = makeArmature(kStarUpBase, "wujiang_shengxing");
    if (!show) {
        engine::logInfo("star-up: its animation cannot be made; the result shows at once");
        openResult();
        return;
    }
    show->getAnimation().playWithIndex(0, -1, 0);
    show->setPosition(place->getPositionX() + 80, place->getPositionY() - 188);
    show->setAnchorPoint({0.5f, 0});
    setNumEffects(scene, place, nullptr, before, &record);
    show->getAnimation().setFrameEventCallFunc([](engine::Bone*, const std::string& name, int, int) {
        if (name == "shengxing_se01" && g_sound) g_sound->playEffect("shengxing");
    });
    // The handler can be copied along with what it captures, so a plain bool could differ from
    // copy to copy. The shared one makes sure that the result opens once, however often COMPLETE
    // is reported.
    auto done = std::make_shared<bool>(false);
    show->getAnimation().setMovementEventCallFunc(
        [openResult, done](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE || *done) return;
            *done = true;
            // Opened before the armature is removed, because the removal may free the armature
            // together with the handler that is running. The armature comes in as an argument;
            // capturing it here would make it own itself.
            openResult();
            if (armature) armature->removeFromParent();
        });
    scene->addChild(show, 1);
}

// Follows the same path as onStarUp, with other conditions: the grade must be below the top and
// all equipment worn. The top grade is tested first, so a hero there is told so whatever the slots
// hold.
void GeneralsDetails::onGradeUp(Widget* button) {
    playKitEffect("ui");
    setButtonTouchTime(button);
    if (!basegenerals || b_growing) return;
    const BaseGenerals& hero = *basegenerals;
    if (hero.getRankType() >= g_generals_equipment_grade_max_num) {
        if (g_dialogtip) g_dialogtip->setShow(kTopGrade);
        resetButtonTouchTime(button);
        return;
    }
    // Asked now for the grade to come, since the hero's rank will have changed when the reply
    // arrives: a hero at rank 4 asks for rank 5. A value above 0 later selects the popup for a new
    // skill.
    const int newSkill = BaseGenerals::getRankTypeOpenNewSkill(hero.getRankType() + 1);
    if (!ManagerWeapon::isGeneralsEquitmentComplete(hero)) {
        if (g_dialogtip) g_dialogtip->setShow(kIncomplete);
        resetButtonTouchTime(button);
        return;
    }
    b_growing = true;
    blockTouches(true);
    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::dynamic_pointer_cast<Widget>(button->shared_from_this());
    // Kept alive for the same reason as in onStarUp: a grade-up accepted after the screen has
    // closed must still reach the hero.
    std::shared_ptr<BaseGenerals> target = basegenerals;
    const int heroId = hero.getId();
    sendHttpJson(g_enum_http_api_id::UP_HERO_GRADE, engine::Json{{"heroId", heroId}},
                 [weak, weakButton, target, heroId, newSkill](bool ok, const engine::Json& reply) {
                     auto self = weak.lock();
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         if (self) self->growthEnded(weakButton);
                         return;
                     }
                     const engine::Json* record = recordOf(reply, heroId);
                     if (!record) {
                         engine::logInfo("upHeroGrade: the reply carries no record of hero %d; nothing changed",
                                         heroId);
                         if (self) self->growthEnded(weakButton);
                         return;
                     }
                     // With no scene left there is nothing to animate, so the record is applied
                     // and the list of worn pieces is dropped.
                     if (!self || !self->scene) {
                         applyGradeUp(*target, *record);
                         return;
                     }
                     self->gradeUpAccepted(*record, weakButton, newSkill);
                 });
}

void GeneralsDetails::gradeUpAccepted(const engine::Json& record, const std::weak_ptr<Widget>& button, int newSkill) {
    // Starts the button's guard afresh, as the animation is still to come; growthEnded releases
    // it.
    if (auto b = button.lock()) setButtonTouchTime(b.get());
    std::shared_ptr<BaseGenerals> hero = basegenerals;
    std::shared_ptr<BaseGenerals> before = hero->clone();
    const GradeUpChange change = applyGradeUp(*hero, record);
    std::vector<int> slots;
    for (auto [slot, piece] : change.worn)
        slots.push_back(slot);
    // Starting the flight before the pictures are loaded is fine: each copy waits for its delay,
    // and the loop below runs within this same call.
    flyWornPieces(slots);
    // The copies show the pieces that were worn, not those of the new grade.
    for (auto [slot, pieceId] : change.worn) {
        std::shared_ptr<BaseGood> piece = g_managergood ? g_managergood->getEquitmentById(pieceId) : nullptr;
        // A piece that cannot be found keeps the picture its copy had, and the other slots go on.
        if (!piece) continue;
        const std::string n = std::to_string(slot);
        w<ImageView>("imgEquipment1_" + n)
            ->loadTexture(getResPathStringGoodsIconType(piece->getRes()));
        w<ImageView>("equip_frame_wp1_" + n)
            ->loadTexture(getResPathStringGoodsIconType(piece->getStringGrade() + "_2"));
    }

    std::weak_ptr<GeneralsDetails> weak = weak_from_this();
    // Wraps the record as a reply again, the form AdvancedUpgrade is created from. It is also a
    // copy, and has to be: the record points into the server's reply, which may be gone when the
    // animation ends.
    const engine::Json reply{{"hero", record}};
    const AdvancedValues values = change.values;
    auto openResult = [weak, hero, values, button, newSkill, reply] {
        auto self = weak.lock();
        if (!self || !self->scene) return;
        // The popup gets the old and new numbers gathered by applyGradeUp, since the hero itself
        // holds just the new ones by now.
        auto popup = AdvancedUpgrade::create(reply, values);
        AdvancedUpgrade::Shown shown =
            newSkill > 0 ? popup->showNewSkillInfo(self, hero) : popup->showDefaultInfo(self, hero);
        self->pushFunctionLayer(shown.layer);
        setLayerScaleTo(*popup);
        closeLayer(*popup, shown.layer, shown.onClose);
        if (g_sound) g_sound->playEffect("pinjie_up");
        guideStep(self->scene.get());
        self->growthEnded(button);
    };
    auto place = w("hero_positionwp");
    engine::ArmaturePtr show = makeArmature(kGradeUpBase, "shengji_texiao");
    if (!show) {
        engine::logInfo("grade-up: its animation cannot be made; the result shows at once");
        openResult();
        return;
    }
    show->getAnimation().playWithIndex(0, -1, 0);
    show->setPosition(place->getPositionX() + 20, place->getPositionY() - 150);
    show->setAnchorPoint({0.5f, 0});
    show->getAnimation().setFrameEventCallFunc([](engine::Bone*, const std::string& name, int, int) {
        if (name == "shengji_se01" && g_sound) g_sound->playEffect("shengji");
    });
    setNumEffects(scene, place, nullptr, before, &record);
    // Works as in starUpAccepted: one shared flag lets the result open a single time, and the
    // armature is removed last.
    auto done = std::make_shared<bool>(false);
    show->getAnimation().setMovementEventCallFunc(
        [openResult, done](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::COMPLETE || *done) return;
            *done = true;
            openResult();
            if (armature) armature->removeFromParent();
        });
    scene->addChild(show, 1);
}

// Sends a copy of each worn piece and its frame shrinking towards the hero, one slot after
// another. The copies are separate widgets, so the slots themselves can change meanwhile.
void GeneralsDetails::flyWornPieces(const std::vector<int>& wornSlots) {
    for (int slot : wornSlots) {
        const std::string n = std::to_string(slot);
        auto copy = w("imgEquipment1_" + n);
        auto frame = w("equip_frame_wp1_" + n);
        // Inside this loop w is the widget and hides the lookup method of the same name, so
        // lookups by name have to stay outside it.
        for (const WidgetPtr& w : {copy, frame}) {
            w->setLocalZOrder(5);
            w->setVisible(true);
            // Kept so the copy can go back after its flight; MoveBy is relative, and without the
            // reset the next grade-up would start from where this one ended.
            const engine::Vec2 home = w->getPosition();
            const float scale = w->getScale();
            // The shift depends on the slot so that the copies head for one area: slot 1 moves by
            // 80, slot 2 by -30 and slot 6 by -470, all of them 210 down. The delay grows
            // likewise, so slot 3 starts after half a second.
            const engine::Vec2 move{190.0f - 110.0f * float(slot), -210.0f};
            // The widget runs the action that holds this callback, so the callback keeps it weakly
            // instead of making it own itself.
            std::weak_ptr<Widget> weakW = w;
            w->runAction(engine::Sequence::create(
                engine::DelayTime::create(float(slot) / 6.0f),
                engine::Spawn::create(engine::MoveBy::create(0.3f, move), engine::ScaleTo::create(0.3f, scale * 0.2f)),
                engine::CallFunc::create([weakW, home] {
                    if (auto node = weakW.lock()) {
                        node->setVisible(false);
                        node->setScale(0.9f);
                        node->setPosition(home);
                    }
                })));
        }
        auto worn = w("imgEquipment" + n);
        // The slot turns grey as its copy leaves, to show that the piece is used up. The next
        // updateInfoEquipment draws the slot anew from its state.
        setGray(worn.get());
        w("No_open_Wp0" + n)->setVisible(true);
    }
}
