/*
 * Decides from a time stamp on the button whether a press comes too soon after the last one.
 * isButtonTouch only reads the stamp; the handler must set it with setButtonTouchTime when it
 * acts.
 */
#include "util/TouchGuard.h"

#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "util/ValueFunctions.h"

namespace {
constexpr const char* kTouchTime = "touch_time";
constexpr int kDefaultRefusalSeconds = 4;
constexpr const char* kLoadingText = "正在加载中，请稍后...";
} // namespace

bool isButtonTouch(const engine::ui::Widget* button, int kind, const std::string& message, int seconds) {
    if (!button) return false;
    if (!button->hasUserValue(kTouchTime)) return true;
    const long long stamp = initJsonData<long long>(button->getUserValue(kTouchTime), 0);
    const long long now = engine::clock().wallSeconds();
    switch (kind) {
    case g_enum_n_node_touch_enable_type::HTTP:
        engine::debugLog("时间%d", seconds);
        // With a stamp of 100 and 10 seconds, touches pass from second 110 on.
        if (now >= stamp + seconds) return true;
        if (g_dialogtip) g_dialogtip->setShow(message.empty() ? kLoadingText : message);
        return false;
    case g_enum_n_node_touch_enable_type::DEFAULT:
        // Strictly greater, unlike HTTP: a stamp of 100 still refuses at 104 and passes at 105.
        return now > stamp + kDefaultRefusalSeconds;
    default:
        return false;
    }
}

void setButtonTouchTime(engine::ui::Widget* button) {
    if (button) button->setUserValue(kTouchTime, engine::clock().wallSeconds());
}

void resetButtonTouchTime(engine::ui::Widget* button) {
    // A stamp of 0 lies so far before the wall clock that the usual waits are long over.
    if (button) button->setUserValue(kTouchTime, 0);
}

void setButtonTouchEnabled(const std::vector<std::weak_ptr<engine::ui::Widget>>& buttons,
                           const engine::ui::Widget* except, bool enabled) {
    for (const auto& weak : buttons)
        if (auto b = weak.lock(); b && b.get() != except) b->setTouchEnabled(enabled);
}
