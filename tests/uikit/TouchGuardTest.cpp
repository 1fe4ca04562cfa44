/*
 * Tests the guard against repeated presses. setButtonTouchTime stamps a button, and isButtonTouch
 * later decides by the guard's kind whether a press passes, showing a toast when the HTTP kind
 * refuses. The tests set the clock by hand to reach both sides of a window's edge, then cover
 * unstamped, reset, missing and cloned buttons.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "UiKitFixture.h"
#include "util/TouchGuard.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uikit_test::UiKitTest;

namespace {

// The toast expected when an HTTP refusal is given an empty message.
constexpr const char* kLoading = "正在加载中，请稍后...";
constexpr int kDefault = g_enum_n_node_touch_enable_type::DEFAULT;
constexpr int kHttp = g_enum_n_node_touch_enable_type::HTTP;

class TouchGuardTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // Rounded down to a whole second because the guard compares whole seconds; a fraction here
        // would shift the edges the cases aim at.
        s = std::floor(game->clock().wallTime()) + 100;
    }
    // A whole wall-clock second; stamps are taken and presses made at fractions after it.
    double s = 0;
    void at(double t) { game->clock().set(t); }
    ui::ButtonPtr button = ui::Button::create();
};

TEST_F(TouchGuardTest, RefusesARepeatedPressInsideItsWindowAndLetsItThroughAfter) {
    struct Case {
        const char* what;
        int kind;
        std::string message;
        int seconds;
        double stampAt, pressAt;
        bool passes;
        std::vector<std::string> toasts;
    } cases[] = {
        // DEFAULT: refused while now <= s + 4, silently.
        {"default, stamp late in s, press just before s+5", kDefault, "", 10, 0.9, 4.95, false, {}},
        {"default, press at s+5", kDefault, "", 10, 0.9, 5.0, true, {}},
        {"default ignores the seconds", kDefault, "", 1, 0.0, 3.0, false, {}},
        // HTTP: refused while now < s + seconds, with a toast.
        {"http, second s+9", kHttp, "", 10, 0.0, 9.99, false, {kLoading}},
        {"http, second s+10", kHttp, "", 10, 0.99, 10.0, true, {}},
        {"http, its own message and time", kHttp, "刷新过于频繁，请稍后", 3, 0.5, 2.5, false, {"刷新过于频繁，请稍后"}},
        {"http, its own time passed", kHttp, "刷新过于频繁，请稍后", 3, 0.5, 3.0, true, {}},
        {"an unknown kind", 3, "", 10, 0.0, 60.0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button per case, so no stamp carries over from the case before.
        auto b = ui::Button::create();
        at(s + c.stampAt);
        setButtonTouchTime(b.get());
        at(s + c.pressAt);
        // Stamps and presses count by their whole second. A stamp at 0.9 counts as s: a press at
        // 4.95 is in second s + 4 and refused, one at 5.0 passes after just 4.1 s. Likewise an
        // HTTP stamp at 0.99 lets a press at 10.0 through after 9.01 s.
        EXPECT_EQ(isButtonTouch(b.get(), c.kind, c.message, c.seconds), c.passes);
        EXPECT_EQ(DialogTip::shownTexts(), c.toasts);
        // Without this wait a toast would still stand in the next case and fail its comparison.
        game->frames(60); // the toasts go
    }
}

TEST_F(TouchGuardTest, AnUnstampedOrResetButtonPassesAndNoButtonNever) {
    for (int kind : {kDefault, kHttp}) {
        SCOPED_TRACE(kind);
        auto b = ui::Button::create();
        EXPECT_TRUE(isButtonTouch(b.get(), kind));
        setButtonTouchTime(b.get());
        EXPECT_FALSE(isButtonTouch(b.get(), kind));
        resetButtonTouchTime(b.get());
        EXPECT_TRUE(isButtonTouch(b.get(), kind));
        EXPECT_FALSE(isButtonTouch(nullptr, kind));
    }
    EXPECT_TRUE(isButtonTouch(button.get(), 3)); // an unknown kind refuses only a stamped button
    setButtonTouchTime(nullptr);
    resetButtonTouchTime(nullptr);
    // A single toast for the whole test, from the HTTP check of the stamped button; DEFAULT
    // refusals and a missing button stay silent.
    EXPECT_THAT(DialogTip::shownTexts(), ElementsAre(kLoading));
}

TEST_F(TouchGuardTest, AClonedButtonStartsUnstamped) {
    setButtonTouchTime(button.get());
    // Cloned after the stamp was set, so the copy passes because the stamp was not carried over.
    auto copy = button->clone();
    EXPECT_FALSE(isButtonTouch(button.get(), kDefault));
    EXPECT_TRUE(isButtonTouch(copy.get(), kDefault));
}

TEST_F(TouchGuardTest, TheHttpCheckLogsItsSeconds) {
    setButtonTouchTime(button.get());
    // Starts after the stamping, so it holds the lines of the check alone; it also turns on debug
    // lines.
    uikit_test::LogCapture log;
    isButtonTouch(button.get(), kHttp, "", 3);
    // has() compares whole lines, so the 3 must be the seconds passed in and nothing may follow
    // it.
    EXPECT_TRUE(log.has("时间3"));
}

} // namespace
