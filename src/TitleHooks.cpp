#include "TitleHooks.h"

#include "engine/Log.h"

namespace {
TitleHooks defaults() {
    TitleHooks h;
    h.createLoginPanel = [] {
        engine::logInfo("title: open the login panel");
        return TitlePanel{};
    };
    h.showUIServerList = [](engine::Node*) { engine::logInfo("title: open the server list"); };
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
