#pragma once
// The guide table checked against what the tutorial machine relies on: the nine
// guides of the progress string, their kinds and completion types, gapless steps,
// scene steps that open a screen, guided names that the layouts (or the code) make,
// and the step kinds at the places where callers come without a screen.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/Json.h"

// Names of guided nodes that code makes rather than a layout (the battle's riposte area).
const std::vector<std::string>& guideNamesMadeByCode();

// For each widget name, the most times it stands in one layout file under res/ui.
std::map<std::string, int> layoutNameCounts(const std::string& resDir);

// For each layout file under res/ui (its path below res/ui), how many times each name stands in it.
using LayoutNames = std::map<std::string, std::map<std::string, int>>;
LayoutNames layoutNamesByFile(const std::string& resDir);

// "<what>" for each problem of the rows; names counts as layoutNameCounts gives them. With the layouts
// by file, every guided name must also stand on the screen its step runs on: the screen the guide's
// last SCENE step opened, as the guided buttons before it changed it (a switch, a pop-up over it).
// Steps on a screen this check does not know are held to the names alone.
std::vector<std::string> checkGuideRows(const std::vector<engine::Json>& rows,
                                        const std::map<std::string, int>& names,
                                        const LayoutNames* byFile = nullptr);

// "json/Guide.json: <what>" for each problem of the repository's table; resDir is the "res" folder.
std::vector<std::string> checkGuideTable(const std::string& resDir);
