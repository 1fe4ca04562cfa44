#include "load/LoadingLogin.h"

#include <utility>

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "LoadgameUI.h"
#include "SceneSwitcher.h"
#include "base/BaseGuide.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "http/HttpJson.h"
#include "manager/ManagerGuide.h"
#include "sound/Sound.h"

namespace {
constexpr const char* kLayoutFile = "jindutiao_1.json";
constexpr const char* kUpdateKey = "loading_login_update";
constexpr const char* kTipKey = "loading_login_tip";
constexpr int kLayoutTag = 1;
// The progress string from which home opens its first notice: the first seven guides finished.
constexpr const char* kGuidesDoneForNotice = "111111100";
} // namespace

// Both loading screens show the same eight tips.
const std::vector<std::string>& LoadingLogin::loadingTips() { return LoadingFight::loadingTips(); }

std::shared_ptr<LoadingLogin> LoadingLogin::create() {
    return std::shared_ptr<LoadingLogin>(new LoadingLogin());
}

void LoadingLogin::init(int sceneId) {
    if (g_sound) g_sound->stopMusic();
    n_scene_id = sceneId;
    engine::ui::WidgetPtr widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::LOADING_LOGIN);
    if (!widget) return;
    widget->setTag(kLayoutTag);
    auto layer = engine::Layer::create();
    layer->setName("loading_login_layer");
    layer->addChild(widget);
    engine::ui::findWidget<engine::ui::LoadingBar>(widget, "jindutiao2", kLayoutFile)->setPercent(0);
    if (engine::Scene* running = engine::Director::getInstance().getRunningScene()) running->addChild(layer);
    layer_ = layer;
}

void LoadingLogin::load(LoadStepList steps) {
    auto layer = layer_.lock();
    if (!layer) {
        engine::logInfo("login loading screen: load without a layer; the steps are not run");
        return;
    }
    t_steps = std::move(steps);
    n_step_index = 1;
    n_frame_counter = 0;
    n_text_counter = 0;
    n_show_percent = 0;
    n_frames = 0;
    s_loading_text = kLoadingText;
    b_handed_over = false;
    b_stopped = false;
    n_session = currentSessionNumber();

    engine::NodePtr root = layer->getChildByTag(kLayoutTag);
    std::weak_ptr<engine::ui::Text> weakTip = engine::ui::findWidget<engine::ui::Text>(root, "Label_9", kLayoutFile);
    setTip(weakTip.lock().get());
    layer->schedule(
        [weakTip](float) {
            if (auto tip = weakTip.lock()) setTip(tip.get());
        },
        kTipInterval, kTipKey);
    // The layer's schedule holds this object: both go when the title scene does.
    auto self = shared_from_this();
    layer->schedule([self](float) { self->update(); }, 0.0f, kUpdateKey);
}

bool LoadingLogin::stopIfSessionEnded() {
    if (b_stopped) return true;
    if (currentSessionNumber() == n_session) return false;
    b_stopped = true;
    engine::logInfo("login loading screen: the login ended at step %zu of %zu; nothing more is loaded",
                    n_step_index, t_steps.size());
    // The bar stays as it was until the title replaces this scene; what is left is not run.
    t_steps.clear();
    if (auto layer = layer_.lock()) {
        layer->unschedule(kTipKey);
        // Last: the schedule holds this object.
        layer->unschedule(kUpdateKey);
    }
    return true;
}

void LoadingLogin::update() {
    auto layer = layer_.lock();
    if (!layer || b_handed_over || stopIfSessionEnded()) return;
    ++n_frames;
    const std::size_t n = t_steps.size();

    // a. One step per slot of eleven frames; the index moves on also when none is left.
    if (n_frame_counter > kFramesBetweenSteps - 1) {
        if (n_step_index <= n) t_steps[n_step_index - 1].run();
        // A step that ends the session (its request failed at once) leaves nothing to go on with.
        if (stopIfSessionEnded()) return;
        ++n_step_index;
        n_frame_counter = 0;
    }
    ++n_frame_counter;

    // b. The bar never jumps: it climbs a percent a frame towards the share of steps begun.
    const double target = double(n_step_index) * 100.0 / double(n + 1);
    if (n_show_percent < target) ++n_show_percent;

    // c. The dots of the loading text.
    if (n_text_counter % 10 == 0) {
        s_loading_text += ".";
        if (n_text_counter >= 30) {
            n_text_counter = 0;
            s_loading_text = kLoadingText;
        }
    }
    engine::NodePtr root = layer->getChildByTag(kLayoutTag);
    for (int i = 1; i <= 5; ++i)
        engine::ui::findWidget<engine::ui::Text>(root, "Label_" + std::to_string(i), kLayoutFile)
            ->setString(s_loading_text);
    ++n_text_counter;

    // d.
    engine::ui::findWidget<engine::ui::LoadingBar>(root, "jindutiao2", kLayoutFile)
        ->setPercent(static_cast<float>(n_show_percent));

    // e.
    if (n_show_percent > 100) {
        layer->unschedule(kTipKey);
        b_handed_over = true;
        handOver();
        // Last: the schedule holds this object.
        layer->unschedule(kUpdateKey);
    }
}

void LoadingLogin::handOver() {
    // Always the home page, also for a player still in the tutorial: the login ended any guide left
    // running, and the home page's switch starts guide 1001 again from its first step (the battle).
    ManagerGuide* guide = g_managerguide.get();
    // Plain text order, byte by byte: "11111111" passes, "1111111" does not.
    const bool notice = ManagerGuide::b_guide_close || (guide && guide->s_complete_value >= kGuidesDoneForNotice);
    GameGlobal::getInstance().setCurrentScene(n_scene_id, notice ? SceneValue(true) : SceneValue());
}

void LoadingLogin::close() {
    if (auto layer = layer_.lock()) layer->removeFromParent();
    layer_.reset();
}

void LoadingLogin::setTip(engine::ui::Text* label) {
    if (!label) return;
    engine::reseedRandomFromClock();
    std::vector<std::string> tips = loadingTips();
    for (int i = int(tips.size()); i >= 1; --i) {
        const int j = engine::randomInt(1, i);
        std::swap(tips[size_t(i - 1)], tips[size_t(j - 1)]);
        label->setString(tips[size_t(i - 1)]);
    }
}
