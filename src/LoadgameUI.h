#pragma once
// Builds screens' widget trees from their layout files by layout id, and
// registers and makes armatures.
#include <memory>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/ui/Widget.h"

class LoadgameUI {
public:
    static LoadgameUI& getInstance();

    // A new tree read from the file of a layout id (ids 200.. elite chapter maps,
    // 100.. chapter maps, below 100 the screen layouts). Every call reads the file
    // again: callers that show a layout often load it once and clone it.
    // nullptr when the id names no layout; a file that is missing or faulty gives
    // an empty tree (the reader logs why).
    engine::ui::WidgetPtr loadWidgetByID(int id);

    // Registers an armature's image, sprite sheet and export file; all three are needed.
    void loadAnimation(const std::string& png, const std::string& plist, const std::string& exportJson);
    // A new armature of a registered name; nullptr without a name.
    engine::ArmaturePtr loadArmatureBone(const std::string& name);

private:
    LoadgameUI() = default;
};
