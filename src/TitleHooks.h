#pragma once
// The two ways on from the title: the account login panel (default platform)
// and the server list (every platform after a forced logout; Mi and UC at
// start). The defaults are the game's own screens; tests put stand-ins here.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "util/Popup.h"

// What the login panel gives the title: the layer to add, and the pop-up whose panel pops in.
struct TitlePanel {
    engine::NodePtr layer;
    // Also keeps the panel's object alive as long as the title that opened it.
    std::shared_ptr<Popup> popup;
};

struct TitleHooks {
    // Builds the login panel. The title adds its layer at z-order 2000 and pops it in;
    // no layer adds nothing.
    std::function<TitlePanel()> createLoginPanel;
    // Opens the server list on the parent (the running scene when null).
    std::function<void(engine::Node* parent)> showUIServerList;
};

TitleHooks& titleHooks();
// Back to the defaults.
void resetTitleHooks();
