#pragma once
// Consistency of what the enemy actor reads: every monster and dragon boss has a
// behaviour entry that parses and whose shares sum to 1; every animation its
// behaviour names, and the idle, hurt, death and entry animations, stand in its
// animation descriptor under the name its resource path gives; each attack has
// the frame event it strikes at; each sound is bound to a frame event that occurs;
// the block effects, hit sparks and the attack warning can be made and play what
// the actor plays. Reads through the configuration access and the file search
// paths, so the search paths decide which tree is checked.
#include <string>
#include <vector>

// One line per problem, "<file> <id>: <what>"; empty when the data is sound.
std::vector<std::string> checkEnemyTables();
