#include "manager/UserDataHooks.h"

#include <set>
#include <string>

#include "engine/Log.h"

UserDataHooks& userDataHooks() {
    static UserDataHooks hooks;
    return hooks;
}

// Some hooks are asked every frame (the badges while a free draw waits): one line is enough.
void noteEmptyUserDataHook(std::string_view name) {
    static std::set<std::string, std::less<>> noted;
    if (noted.find(name) != noted.end()) return;
    noted.emplace(name);
    engine::debugLog("player data: nothing handles %.*s yet", int(name.size()), name.data());
}
