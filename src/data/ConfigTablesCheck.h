#pragma once
// Soundness of the configuration tables and the fixed data files of a resource
// tree: each file parses, has the shape (object or array) its readers expect,
// carries the members the readers need, and the ids that one table names in
// another resolve there. A link is checked only when both tables exist, since
// tables arrive with the parts of the game that read them.
#include <string>
#include <vector>

struct ConfigCheckReport {
    // "<file under res> [<row>]: <what>"; the data is unsound when any exists.
    std::vector<std::string> problems;
    // Tables not there yet: the game reads each as an empty table of its shape.
    std::vector<std::string> notes;
    size_t filesRead = 0;
};

// resDir is the "res" folder itself.
ConfigCheckReport checkConfigTables(const std::string& resDir);
