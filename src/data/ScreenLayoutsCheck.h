#pragma once
// The widgets the hero screens, the inventory, the battle HUD and the pause menu
// look up by name, checked in their layout files, and the summon animation's
// descriptors with the frame event the hero list waits for: a layout edited
// without these names, or a burst without its "baozha", would show a broken screen.
#include <cstddef>
#include <string>
#include <vector>

// "<file under res>: <what>" for each problem; resDir is the "res" folder itself.
std::vector<std::string> checkScreenLayouts(const std::string& resDir);
// How many layout files and descriptors that reads.
std::size_t screenLayoutFileCount();
