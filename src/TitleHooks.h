#pragma once
// The two ways on from the title: the account login panel (default platform)
// and the server list (every platform after a forced logout; Mi and UC at
// start). The screens behind them fill these slots; until then the defaults
// log the step and show nothing.
#include <functional>

#include "engine/Node.h"

struct TitleHooks {
    // Builds the login panel. The title adds it to its layer at z-order 2000 with the
    // pop-in; nullptr adds nothing.
    std::function<engine::NodePtr()> createLoginPanel;
    // Opens the server list on the parent (the running scene when null).
    std::function<void(engine::Node* parent)> showUIServerList;
};

TitleHooks& titleHooks();
// Back to the defaults.
void resetTitleHooks();
