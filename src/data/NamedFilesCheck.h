#pragma once
// Every file that a table names, or that the game names beside a table's
// values, exists where the game will look for it: the heroes' skeletons,
// portraits, avatars, element, camp and weapon icons and their attack, hurt
// and defence effects; the monsters' and dragon bosses' animation files and
// map icons; the enemy's block and hit effects; the battle backgrounds' tiles;
// the skills' effect animations (with the movement "Animation1" and the frame
// events an active skill acts and sounds at) and the bone "heroeffect" of every
// hero skeleton; the goods icons with their frames and badges; and the files the
// battle and the title load by a fixed name. Names resolve through the file search paths,
// so the search paths decide which tree is checked.
#include <string>
#include <vector>

// One line per missing file, "<table> <row id>: <what> '<file>' does not exist";
// empty when every file is there.
std::vector<std::string> checkNamedFiles();
