#pragma once
// What the player data asks of screens and managers that are built elsewhere:
// the level-up pop-up, the achievements and the bottom bar's badges. Whoever
// builds one fills its hook; an empty hook does nothing (it says so once in the
// debug log).
#include <functional>
#include <string_view>
#include <utility>

#include "manager/LevelUpPopupData.h"

namespace engine {
class Node;
}

struct UserDataHooks {
    // The level-up pop-up: made, filled with the data, added to the parent at the
    // pop-up layer's z-order and opened.
    std::function<void(const LevelUpPopupData& data, engine::Node* parent)> showPlayerUpgrade;
    // The achievements re-test their level and progress goals.
    std::function<void()> updateAchievement;
    // The bottom bar recomputes its badges.
    std::function<void()> flushBottomMenu;
};

UserDataHooks& userDataHooks();

// Names a hook that nothing fills in the debug log, once per run.
void noteEmptyUserDataHook(std::string_view name);

// Calls the hook with the arguments, or notes that it is empty.
template <class... A, class... B>
void callUserDataHook(const std::function<void(A...)>& hook, std::string_view name, B&&... args) {
    if (hook)
        hook(std::forward<B>(args)...);
    else
        noteEmptyUserDataHook(name);
}
