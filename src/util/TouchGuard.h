#pragma once
// Keeps a button from firing twice: each handler asks isButtonTouch at every
// touch event, stamps the button when it acts, and resets the stamp when the
// action fails or stays on the same screen. The stamp lives on the button, so a
// button made anew (a clone, a rebuilt list) starts unstamped.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace g_enum_n_node_touch_enable_type {
enum : int {
    DEFAULT = 1, // a repeated press is dropped silently
    HTTP = 2,    // a repeated press is dropped with a toast (buttons that send a request)
};
}

// Whether this touch event may be handled. DEFAULT refuses until four whole seconds after the stamp's second
// have passed; HTTP refuses until `seconds` whole seconds have, and shows message (or the loading text when
// it is empty). No button, or an unknown kind: refused. A button never stamped, or reset: let through.
bool isButtonTouch(const engine::ui::Widget* button, int kind, const std::string& message = "", int seconds = 10);
// Stamps the button with the current second.
void setButtonTouchTime(engine::ui::Widget* button);
// Lets the next press through at once.
void resetButtonTouchTime(engine::ui::Widget* button);
// Touch on or off for every button of the list but `except` (a held dialog button locks its siblings out).
void setButtonTouchEnabled(const std::vector<std::weak_ptr<engine::ui::Widget>>& buttons,
                           const engine::ui::Widget* except, bool enabled);
