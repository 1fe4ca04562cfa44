/*
 * Holds one shared set of title hooks, filled with the game's own screens on first use; a reset
 * assigns into the same object, so references already taken stay valid.
 */
#include "TitleHooks.h"

#include "ui/Login.h"
#include "ui/SelectServer.h"

namespace {
TitleHooks defaults() {
    TitleHooks h;
    h.createLoginPanel = [] {
        std::shared_ptr<Login> login = Login::create();
        return TitlePanel{login->getLayer(), login};
    };
    h.showUIServerList = [](engine::Node* parent) { showUIServerList(parent); };
    return h;
}
} // namespace

TitleHooks& titleHooks() {
    static TitleHooks hooks = defaults();
    return hooks;
}

void resetTitleHooks() {
    titleHooks() = defaults();
}
