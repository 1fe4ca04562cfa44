#pragma once
// The popups the home page opens from its sign-in and cash-cow buttons, filled
// in by their own files at start-up, so that the page builds and runs without
// them (a button whose hook is empty opens nothing).
#include <functional>
#include <memory>

#include "engine/Node.h"

class HomePage;

struct HomeHooks {
    // Builds the sign-in calendar for the page and gives its layer (the page adds it at z LAYER).
    std::function<engine::NodePtr(const std::shared_ptr<HomePage>& page)> openSignIn;
    // Opens the cash-cow popup on the page (pushFunctionLayer, pop-in and backdrop close).
    std::function<void(const std::shared_ptr<HomePage>& page)> openCashCow;
};

HomeHooks& homeHooks();

// Keeps the object alive for as long as the layer stands (an invisible child holds it): a popup object
// whose handlers hold it only weakly lives with its layer.
void keepWithLayer(const engine::NodePtr& layer, std::shared_ptr<void> object);
