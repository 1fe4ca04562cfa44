/*
 * Hands out widget trees read from layout files by id, and passes armature files to the engine's
 * data manager so that armatures can then be made by name; an unknown id or an empty argument is
 * logged and yields nullptr or no registration.
 */
#include "LoadgameUI.h"

#include "GameGlobal.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/ui/LayoutReader.h"

LoadgameUI& LoadgameUI::getInstance() {
    static LoadgameUI instance;
    return instance;
}

engine::ui::WidgetPtr LoadgameUI::loadWidgetByID(int id) {
    engine::debugLog("loadWidgetByID ----------------------- id == %d", id);
    const std::string_view file = getUiFileName(id);
    if (file.empty()) {
        engine::logInfo("loadWidgetByID: no layout has the id %d", id);
        return nullptr;
    }
    // The reader picks the text or the binary form from the name, as the ids' files are named.
    return engine::ui::LayoutReader::load(std::string(file));
}

// The three names are checked before the manager is touched, so one empty name registers nothing
// instead of part of a set.
void LoadgameUI::loadAnimation(const std::string& png, const std::string& plist, const std::string& exportJson) {
    if (png.empty() || plist.empty() || exportJson.empty()) {
        engine::debugLog("the loadAnimation function param ERROR");
        return;
    }
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(png, plist, exportJson);
}

engine::ArmaturePtr LoadgameUI::loadArmatureBone(const std::string& name) {
    if (name.empty()) {
        engine::debugLog("the loadArmatureBone function parma is ERROR");
        return nullptr;
    }
    return engine::Armature::create(name);
}
