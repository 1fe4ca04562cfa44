/*
 * Builds the scene from BattleResultData in one pass, then leaves it to timers and touches. create
 * stores the data before initUI reads it, and each hero record is applied to the roster as its row
 * is made. After that a per-frame schedule on the root widget calls updateBars, which steps the
 * bar of each row until it settles, while separate label schedules run the count-ups. Callbacks
 * hold the screen weakly, so whoever receives it from create or makeScreen has to keep it alive.
 */
#include "ui/battle/BattleResult.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BaiLong.h"
#include "sound/Sound.h"
#include "ui/battle/BattleDetailsLayer.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/Popup.h"
#include "util/PopupHooks.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;

constexpr const char* kFile = "result_1.json";
constexpr const char* kRowFile = "result_2.json";
constexpr float kMargin = 10;
constexpr float kCountInterval = 0.1f;
constexpr float kHeroExpDelay = 0.6f;
constexpr float kDropsDelay = 2;
constexpr float kDropsFade = 1;
constexpr int kPopupZOrder = 100;
constexpr int kPopupTag = 1;
constexpr const char* kLevelUpArmature = "res/Animation/dengjitisheng/dengjitisheng";

VELMORA_REGISTER_SCREEN(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, &BattleResult::makeScreen);

// Counts the label up to its target every 0.1 s; it shows the full target until the first tick.
void startCountUp(const std::shared_ptr<Text>& label, long long target) {
    // The running value lives in a state shared with the scheduled closure. A target of 250 writes
    // 35, 60, 85 and so on, reaching 250 at the tenth tick, about one second in. The label is held
    // weakly because it keeps the closure itself.
    auto state = std::make_shared<CountUp>(CountUp{target});
    std::weak_ptr<Text> weak = label;
    label->schedule(
        [weak, state](float) {
            auto l = weak.lock();
            if (!l) return;
            if (auto shown = state->tick()) l->setString(std::to_string(*shown));
        },
        kCountInterval, "count_up");
}

long long levelMaxExp(int level) {
    return ManagerWeapon::getInstance().getLevelMaxExp(level);
}

// The layer joins the scene before scaling and closing are set up on it. A result without a layer
// is dropped; a layer without a Popup object is shown as it is, with neither of the two.
void openPopup(engine::Scene* scene, const PopupLayer& shown) {
    if (!scene || !shown.layer) return;
    scene->addChild(shown.layer, kPopupZOrder, kPopupTag);
    if (!shown.popup) return;
    setLayerScaleTo(*shown.popup);
    closeLayer(*shown.popup, shown.layer);
}
} // namespace

std::shared_ptr<BattleResult> BattleResult::create(std::shared_ptr<BattleResultData> data) {
    auto screen = std::make_shared<BattleResult>();
    // Null data becomes an empty result, so the other methods can use data without testing it.
    // initUI is called from here and not from a constructor because it needs weak_from_this, which
    // is empty until a shared_ptr owns the screen.
    screen->data = data ? std::move(data) : std::make_shared<BattleResultData>();
    screen->initUI();
    return screen;
}

ScreenResult BattleResult::makeScreen(const SceneValue& value) {
    auto screen = create(value.as<BattleResultData>());
    return {screen->getScene(), screen};
}

std::optional<engine::Json> BattleResult::getBaiLongInfo() const { return data->bailong; }

void BattleResult::initUI() {
    scene = engine::Scene::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GAME_BATTLE_RESULT_FILE);
    if (!widget) widget = Widget::create();
    auto rowsFile = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::RESULT_INFO);
    rowTemplate = rowsFile ? findWidget(rowsFile, "Panel_14", kRowFile) : Widget::create();
    // The template itself stays hidden; initHeroRows clones it and makes each clone visible.
    rowTemplate->setVisible(false);
    scene->addChild(widget);

    findWidget(widget, "star_bg", kFile)->setVisible(true);
    auto drops = findWidget<engine::ui::ListView>(widget, "drop_list", kFile);
    drops->setItemsMargin(kMargin);
    // The list starts transparent. The action at the end of initUI waits 2 s and fades it in over
    // 1 s, so the drops are in full view after 3 s.
    drops->setOpacity(0);
    initButtons();
    initGoods();

    const int level = g_manageruserdata ? g_manageruserdata->getUserData().getUserLevel() : 0;
    findWidget<Text>(widget, "player_level", kFile)->setString(std::to_string(level));
    auto expLabel = findWidget<Text>(widget, "player_exp", kFile);
    auto coinLabel = findWidget<Text>(widget, "coin", kFile);
    // Both sums are written in full before their count-ups start. This matters for small rewards:
    // a reward of 7 is never written by a tick and shows only because of this step.
    expLabel->setString(std::to_string(data->rewardExp));
    coinLabel->setString(std::to_string(data->rewardGold));

    // The clamp keeps the names built below within star_1 to star_3, whatever the data says. With
    // 2 stars, star_1 and star_2 appear and pulse at the same time, to double size and back in 0.3
    // s.
    const int stars = std::clamp(data->star, 0, 3);
    for (int i = 1; i <= stars; ++i) {
        auto star = findWidget(widget, "star_" + std::to_string(i), kFile);
        star->setVisible(true);
        star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.2f, 1)));
    }

    initHeroRows();
    startCountUp(expLabel, data->rewardExp);
    startCountUp(coinLabel, data->rewardGold);
    drops->runAction(engine::Sequence::create(engine::DelayTime::create(kDropsDelay),
                                              engine::FadeIn::create(kDropsFade)));

    // The screen owns the widget and the widget its schedule, so a strong capture would keep all
    // of them alive in a circle.
    std::weak_ptr<BattleResult> weak = weak_from_this();
    widget->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateBars();
        },
        0, "exp_bars");
}

void BattleResult::initButtons() {
    std::weak_ptr<BattleResult> weak = weak_from_this();
    findWidget<engine::ui::Button>(widget, "settlement_nextpage", kFile)
        ->addTouchEventListener([weak](Widget* button, engine::TouchPhase phase) {
            // The guard is asked before the phase is looked at, so a resting button ignores the
            // whole touch. onNext starts that rest with setButtonTouchTime.
            if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->onNext(button);
        });
    findWidget<engine::ui::Button>(widget, "battle_detail", kFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->showDetails();
        });
}

void BattleResult::onNext(Widget* button) {
    playKitEffect("ui");
    setButtonTouchTime(button);
    // A running guide goes first and returns before b_left is set, so this press does not use up
    // the single way on. A later press, with the guide no longer running, still gets through.
    if (g_managerguide && g_managerguide->isGuideDoing()) {
        // Without a root: the step after a guided battle is a switch, and this scene is about to go.
        g_managerguide->nextGuideStep();
        return;
    }
    // The way on is taken once, however often the button is pressed before the scene goes.
    if (b_left) return;
    b_left = true;
    if (auto bailong = getBaiLongInfo()) {
        auto encounter = std::make_shared<BaiLongEncounter>();
        encounter->bailong = *bailong;
        // The slot is an index into the four generals, so it is checked against 0 to 3 first. With
        // no slot, or one out of range, hiredHero keeps its default.
        if (data->hiredSlot && *data->hiredSlot >= 0 && *data->hiredSlot < 4)
            encounter->hiredHero = data->generals[size_t(*data->hiredSlot)];
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::NBBOSS_ENTER_SCENE, encounter);
        return;
    }
    SceneSequence::getInstance()->showLastSceneFromFinght();
}

// Each press builds a new pop-up from the stored figures, so nothing is kept between two openings.
// Unlike openPopup, this path sets no tag and no scaling.
void BattleResult::showDetails() {
    playKitEffect("ui");
    auto details = BattleDetailsLayer::create();
    auto layer = details->initUI(data->battleDelailed);
    scene->addChild(layer, kPopupZOrder);
    closeLayer(*details, layer);
}

void BattleResult::initGoods() {
    auto drops = findWidget<engine::ui::ListView>(widget, "drop_list", kFile);
    // The merged list is kept as a member because getMergedGoods hands it out. Holders are tagged
    // from 1 in the order of this list.
    t_goods = mergeRewardGoods(data->rewardGoods);
    std::weak_ptr<engine::Scene> weakScene = scene;
    int tag = 0;
    for (const auto& entry : t_goods) {
        auto holder = engine::ui::Layout::create();
        holder->setContentSize({100, 100});
        drops->pushBackCustomItem(holder);
        holder->setTag(++tag);
        // When no icon comes back, the holder stays in the list as an empty place with its tag,
        // but it gets no touch listener.
        if (!GoodsIconHandle(entry.good, holder.get(), entry.count)) continue;
        holder->setTouchEnabled(true);
        auto good = entry.good;
        const long long count = entry.count;
        holder->addTouchEventListener([weakScene, good, count](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto shownOn = weakScene.lock();
            if (!shownOn) return;
            playKitEffect("ui");
            // The details pop-up comes from a hook that may be unset; a press then only plays its
            // sound and writes a log line.
            if (!popupHooks().showGoodsInfo) {
                engine::debugLog("result: nothing shows the goods details yet");
                return;
            }
            openPopup(shownOn.get(), popupHooks().showGoodsInfo(good, count));
        });
    }
}

// Makes a row for each planned record that yields a hero. Two heroes are compared for it:
// plan.hero holds the state before the battle's rewards, and fresh is built from the server's
// record to give the state after them. The roster is updated last in each round, once all old
// values have been read.
void BattleResult::initHeroRows() {
    auto list = findWidget<engine::ui::ListView>(widget, "ListView", kFile);
    list->setItemsMargin(kMargin);
    auto& roster = ManagerWeapon::getInstance();
    for (const auto& plan : planResultRows(data->generals, data->hiredSlot, data->generals_data)) {
        GeneralsPtr fresh = roster.createGeneralsByNetData(*plan.record);
        // A record that yields no hero gets no row, and the roster is not updated from it either.
        if (!fresh) continue;
        // The roster changes the hero in place: what the row shows as before is copied first.
        const int oldLevel = plan.hero->getLevelCurrent();
        const long long oldExp = plan.hero->getExperienceCurrent();
        // Experience counts from 0 within each level, so the gain is taken from totals. If level 1
        // needs 100, going from 90 at level 1 to 20 at level 2 is a gain of 30, where subtracting
        // the current values would give -70.
        const long long oldTotal = roster.getCurExpConvertToTotalExp(*plan.hero);
        const long long newTotal = roster.getCurExpConvertToTotalExp(*fresh);

        Row row;
        row.widget = rowTemplate->clone();
        row.widget->setVisible(true);
        list->pushBackCustomItem(row.widget);

        const std::string head = getResPathStringHeroHead(fresh->getIconName());
        // Without a picture file for this hero, the row keeps the one from the template.
        if (engine::FileUtils::getInstance().isFileExist(head))
            findWidget<engine::ui::ImageView>(row.widget, "head_avatar_ac01", kRowFile)->loadTexture(head);
        findWidget<engine::ui::ImageView>(row.widget, "icon_ac01", kRowFile)
            ->loadTexture(elementIconPath(fresh->getAttributeStringType()));
        findWidget<engine::ui::ImageView>(row.widget, "wq_ac01", kRowFile)
            ->loadTexture(getResPathStringHeroWeaponIconType(*fresh));
        findWidget<engine::ui::ImageView>(row.widget, "head_frame_ac01", kRowFile)
            ->loadTexture(getResPathStringGeneralsGradeIconBack(*fresh));

        // A total that went down shows as a gain of 0, not as a negative number.
        row.gainedExp = std::max<long long>(0, newTotal - oldTotal);
        auto gained = findWidget<Text>(row.widget, "hero_exp_1", kRowFile);
        gained->setString(std::to_string(row.gainedExp));
        gained->setOpacity(0);
        std::weak_ptr<Text> weakGained = gained;
        const long long target = row.gainedExp;
        // The gain stays invisible for 0.6 s, then appears and begins to count. The label owns
        // this action, so the callback holds the label weakly.
        gained->runAction(engine::Sequence::create(engine::DelayTime::create(kHeroExpDelay),
                                                   engine::CallFunc::create([weakGained, target] {
                                                       auto l = weakGained.lock();
                                                       if (!l) return;
                                                       l->setOpacity(255);
                                                       startCountUp(l, target);
                                                   })));

        // A level beyond the game's top is the top: the bar climbs only to levels that exist.
        const int newLevel = std::clamp(fresh->getLevelCurrent(), 1, int(g_n_generals_top_level));
        // The upper bound is the larger of the two levels, so the clamp only lifts an old level
        // below 1 up to 1. Old 5 and new 3 stay as they are, and make then shows level 3 at once.
        // As newLevel is at least 1, the bounds never cross, which std::clamp requires.
        row.bar = ExpBarProgress::make(std::clamp(oldLevel, 1, newLevel > oldLevel ? newLevel : oldLevel), oldExp,
                                       newLevel, fresh->getExperienceCurrent(), levelMaxExp);
        findWidget<Text>(row.widget, "hero_level_1", kRowFile)->setString(std::to_string(row.bar.shownLevel));
        findWidget<engine::ui::LoadingBar>(row.widget, "hero_expbar_1", kRowFile)->setPercent(float(row.bar.percent));

        row.hero = roster.updataGeneralsInfoByNetData(*plan.record, true);
        t_rows.push_back(std::move(row));
    }
}

void BattleResult::updateBars() {
    if (g_load_update_pause) return;
    for (auto& row : t_rows) {
        // A settled row is skipped, so it costs no further widget lookups.
        if (row.bar.settled()) continue;
        // The step comes before the texts are written, so the new level number appears in the same
        // frame as its effect.
        if (row.bar.step()) playLevelUp(row);
        findWidget<Text>(row.widget, "hero_level_1", kRowFile)->setString(std::to_string(row.bar.shownLevel));
        findWidget<engine::ui::LoadingBar>(row.widget, "hero_expbar_1", kRowFile)->setPercent(float(row.bar.percent));
    }
}

// Runs once for each level passed, so a hero who gains three levels gets three effects. The
// armature file is loaded first because create asks for it by its bare name.
void BattleResult::playLevelUp(Row& row) {
    ++row.levelUps;
    loadArmature(kLevelUpArmature);
    auto effect = engine::Armature::create("dengjitisheng");
    effect->setAnchorPoint({0.5f, 0.5f});
    effect->getAnimation().playWithIndex(0, -1, 0);
    if (g_sound) g_sound->playEffect("level_up");
    findWidget(row.widget, "Point_1", kRowFile)->addChild(effect);
}
