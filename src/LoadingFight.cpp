/*
 * Covers a battle scene with an animated layer and runs a list of set-up steps across frames while
 * a global pause flag is up. Calls go create, init, then load: init raises the flag and builds the
 * layer, load adds the texts and starts a per-frame schedule on that layer, and update takes one
 * step per turn until finish lowers the flag. The object reaches its layer only through a weak
 * pointer, so the layer's life follows the scene, and a layer that leaves early lowers the flag
 * through its exit callback.
 */
#include "LoadingFight.h"

#include <utility>

#include "GameGlobal.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "sound/Sound.h"

namespace {

// The runner and close keys name schedules on the layer; the tip key is used on the director's
// scheduler with the LoadingFight as target, so finish must drop it separately.
constexpr const char* kRunnerKey = "loading_fight_runner";
constexpr const char* kTipKey = "loading_fight_tip";
constexpr const char* kCloseKey = "loading_fight_close";
constexpr const char* kFont = "res/fonts/ziti.TTF";
constexpr float kFontSize = 23;
constexpr engine::Color4B kOutline{24, 10, 1, 255};
constexpr int kOutlineSize = 2;

// Only the screen that raised the flag last may lower it: an earlier screen's layer leaving
// late must not free the set-up of a newer battle.
std::uint64_t g_pause_raises = 0;
std::uint64_t g_pause_owner = 0;

// The loading layer: lowers the flag whenever it leaves its scene, finished or not.
class FightLoadingLayer : public engine::Layer {
public:
    std::function<void()> onLeave;
    void onExit() override {
        engine::Layer::onExit();
        if (onLeave) onLeave();
    }
};

} // namespace

std::shared_ptr<LoadingFight> LoadingFight::create() { return std::shared_ptr<LoadingFight>(new LoadingFight()); }

const std::vector<std::string>& LoadingFight::loadingTips() {
    static const std::vector<std::string> tips = {
        "当combo达到5以上，重击可以触发连击效果",
        "怪物攻击时，找准时机防御可进行成倍的反击伤害",
        "给武将进阶和升星，可以大幅度提高武将实力",
        "BOSS战中可不要忘记释放武将技能哦",
        "武将装备穿齐后，就可以给武将进阶了",
        "每过一段时间都可以免费抽取宝箱哦",
        "风克地，地克水，水克火，火克风，光克暗，暗克光",
        "一味的攻击并不能取得胜利，也要看准时机防御对方",
    };
    return tips;
}

void LoadingFight::raisePause() {
    n_pause_owner = ++g_pause_raises;
    g_pause_owner = n_pause_owner;
    g_load_update_pause = true;
}

// If screen A raises as number 1 and B then as 2, A leaving finds the owner is 2 and keeps the
// flag up; B's own call clears it. Zero means this screen holds no raise, which makes a second
// call harmless, as when the layer exits after finish.
void LoadingFight::lowerPause() {
    if (n_pause_owner != 0 && g_pause_owner == n_pause_owner) g_load_update_pause = false;
    n_pause_owner = 0;
}

void LoadingFight::init(engine::Scene* scene) {
    raisePause();
    if (g_sound) g_sound->stopMusic();
    auto& armatures = engine::ArmatureDataManager::getInstance();
    armatures.addArmatureFileInfo("res/ui/loading/loading.ExportJson");
    armatures.addArmatureFileInfo("res/ui/loading/open_the_door.ExportJson");

    auto door = engine::Armature::create("open_the_door");
    door->setTag(kDoorTag);
    door->setAnchorPoint({0, 0});
    door->setPosition(0, 0);
    auto loading = engine::Armature::create("loading");
    loading->setTag(kLoadingTag);
    loading->setPosition(0, 0);

    auto layer = std::make_shared<FightLoadingLayer>();
    layer->setName(kLayerName);
    layer->setContentSize(engine::Director::getInstance().getVisibleSize());
    layer->setTouchEnabled(false);
    layer->addChild(engine::LayerColor::create({0, 0, 0, 255}, layer->getContentSize()), 0);
    layer->addChild(loading, 1);
    layer->addChild(door, 2);
    // The layer owns the door and the door keeps the callback, so a strong pointer here would form
    // a cycle.
    std::weak_ptr<engine::Node> weakLayer = layer;
    // A quick set-up can finish before the door has opened: the loading armature is gone by then.
    door->getAnimation().setMovementEventCallFunc(
        [weakLayer](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type != engine::MovementEventType::COMPLETE || movement != "Animation1") return;
            auto l = weakLayer.lock();
            if (!l) return;
            if (auto a = engine::nodeCast<engine::Armature>(l->getChildByTag(kLoadingTag)))
                a->getAnimation().play("loading1");
        });
    door->getAnimation().play("Animation1");
    if (g_sound) g_sound->playEffect("open door");

    std::weak_ptr<LoadingFight> weakSelf = weak_from_this();
    layer->onLeave = [weakSelf]() {
        if (auto self = weakSelf.lock()) self->lowerPause();
    };
    layer_ = layer;
    if (scene) {
        scene->addChild(layer, kLayerZOrder);
    } else {
        // The layer never enters a scene on this path, so its exit callback cannot lower the flag.
        // The local pointer is its last owner, so it dies with init and a later load finds no
        // layer.
        engine::logInfo("battle loading screen: no scene to cover; the set-up waits for nothing");
        lowerPause();
    }
}

void LoadingFight::load(FightLoadSteps steps) {
    auto layer = layer_.lock();
    if (!layer) {
        engine::logInfo("battle loading screen: load without a layer; the steps are not run");
        return;
    }
    t_steps = std::move(steps);
    n_step_index = 1;
    n_frame_counter = 0;
    b_finished = false;

    auto heading = engine::ui::Text::create(kHeading, kFont, kFontSize);
    heading->enableOutline(kOutline, kOutlineSize);
    heading->setAnchorPoint({0.5f, 0.5f});
    heading->setPosition(360, 290);
    layer->addChild(heading, kTextZOrder);
    auto tip = engine::ui::Text::create("", kFont, kFontSize);
    tip->setName(kTipName);
    tip->enableOutline(kOutline, kOutlineSize);
    tip->setAnchorPoint({0.5f, 0.5f});
    tip->setPosition(360, 250);
    layer->addChild(tip, kTextZOrder);
    tipLabel_ = tip;
    setTip(tip.get());

    std::weak_ptr<engine::ui::Text> weakTip = tip;
    engine::Director::getInstance().getScheduler().schedule(
        [weakTip](float) {
            if (auto t = weakTip.lock()) setTip(t.get());
        },
        this, 0.0f, engine::Scheduler::kRepeatForever, 0.0f, false, kTipKey,
        // Dropped with this object, should the layer go before the screen finishes.
        std::weak_ptr<void>(weak_from_this()));
    // The layer's schedule holds this object: both go with the layer.
    auto self = shared_from_this();
    layer->schedule([self](float) { self->update(); }, 0.0f, kRunnerKey);
}

// The counter holds back only the first call after load; after a step it is set to 0 and raised to
// 1 again at the end. With three steps, call 1 idles, calls 2 to 4 run them and call 5 finishes;
// an empty list finishes on call 2.
void LoadingFight::update() {
    if (b_finished) return;
    if (n_frame_counter != 0) {
        if (n_step_index <= t_steps.size()) {
            const FightLoadStep& step = t_steps[n_step_index - 1];
            // Advanced before the operation runs, so getStepIndex called inside step 1 already
            // gives 2.
            ++n_step_index;
            n_frame_counter = 0;
            if (step.operation) step.operation();
            // The step may have ended the set-up (finishNow) or taken the scene away.
            if (b_finished) return;
        } else {
            finish();
            return;
        }
    }
    ++n_frame_counter;
}

void LoadingFight::finishNow() {
    if (b_finished) return;
    finish();
}

void LoadingFight::finish() {
    b_finished = true;
    engine::Director::getInstance().getScheduler().unschedule(kTipKey, this);
    lowerPause();
    if (auto layer = layer_.lock()) {
        layer->removeChildByTag(kLoadingTag);
        close();
        // Last: the schedule holds this object.
        layer->unschedule(kRunnerKey);
    }
}

// Removal waits for a schedule because finish can be running inside the layer's own update
// callback.
void LoadingFight::close() {
    auto layer = layer_.lock();
    if (!layer) return;
    std::weak_ptr<engine::Node> weak = layer;
    layer->scheduleOnce(
        [weak](float) {
            if (auto l = weak.lock()) l->removeFromParent();
        },
        0.0f, kCloseKey);
}

// Shuffles a copy, as the shared list is const, and shows its first entry. With eight tips, i = 1
// trades a random entry with tips[7], and i = 8 leaves only tips[0] to trade with itself. The tip
// schedule calls this every frame; reseeding first makes equal seeds give the same tip.
void LoadingFight::setTip(engine::ui::Text* label) {
    if (!label) return;
    engine::reseedRandomFromClock();
    std::vector<std::string> tips = loadingTips();
    const int n = int(tips.size());
    for (int i = 1; i <= n; ++i) {
        const int r = engine::randomInt(1, n + 1 - i);
        std::swap(tips[size_t(r - 1)], tips[size_t(n - i)]);
    }
    label->setString(tips[0]);
}

std::string LoadingFight::getTip() const {
    auto t = tipLabel_.lock();
    return t ? t->getString() : std::string();
}
