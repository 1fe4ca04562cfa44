#include "TitleHooks.h"

#include "engine/Log.h"

namespace {
TitleHooks defaults() {
    TitleHooks h;
    h.createLoginPanel = []() -> engine::NodePtr {
        engine::logInfo("title: open the login panel");
        return nullptr;
    };
    h.showUIServerList = [](engine::Node*) { engine::logInfo("title: open the server list"); };
    return h;
}
} // namespace

TitleHooks& titleHooks() {
    static TitleHooks hooks = defaults();
    return hooks;
}

void resetTitleHooks() { titleHooks() = defaults(); }
