#pragma once
// Soundness of the sounds of a resource tree: every sound a table names or the code
// plays by a fixed name has its file ("sound/" + name + ".mp3", monster sounds under
// "sound/monsterSE/") and was made by the generator, that is, the tree's sound manifest
// (sound.manifest.json, written by tools/gen-sound.py in the format of res/README-art.md)
// lists it. That each listed file is still as generated and current with its sources is
// the shared check of generated files (checkGeneratedFiles, GeneratedFilesCheck.h).
#include <string>
#include <vector>

struct SoundCheckReport {
    // "<file under the tree>: <what>"; the sounds are unsound when any exists.
    std::vector<std::string> problems;
    // How many sound files the tables and the code name.
    size_t named = 0;
};

// resDir is the data tree itself (its folder may have any name).
SoundCheckReport checkSounds(const std::string& resDir);

// The sounds the code plays by a fixed name (the tables name the rest), with what plays
// each. A new literal sound name in the code joins this list.
struct FixedSound {
    const char* name;
    const char* playedBy;
};
const std::vector<FixedSound>& fixedSounds();
