#pragma once
// Soundness of the sounds of a resource tree: every sound a table names or the code
// plays by a fixed name has its file ("sound/" + name + ".mp3", monster sounds under
// "sound/monsterSE/") and was made by the generator, and every generated sound is current:
// the manifest at the top of the tree (sound.manifest.json, written by tools/gen-sound.py,
// in the format of res/README-art.md) records the hash of each file and of its sources
// (the recipe file and the generator), and a file whose bytes or sources no longer match
// is reported. Hashes decide, never file times: a fresh clone keeps none.
#include <string>
#include <vector>

struct SoundCheckReport {
    // "<file under the tree>: <what>"; the sounds are unsound when any exists.
    std::vector<std::string> problems;
    // How many sound files the tables and the code name.
    size_t named = 0;
};

// resDir is the data tree itself (its folder may have any name); the manifest's sources are
// paths from the tree's parent, the repository root.
SoundCheckReport checkSounds(const std::string& resDir);

// The sounds the code plays by a fixed name (the tables name the rest), with what plays
// each. A new literal sound name in the code joins this list.
struct FixedSound {
    const char* name;
    const char* playedBy;
};
const std::vector<FixedSound>& fixedSounds();
