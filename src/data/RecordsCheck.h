#pragma once
// Consistency of the record tables (heroes and their growth, grade, level, star
// and skill tables, skills and effect packages, monsters, dragon bosses, goods):
// every column the readers need is there, every id a row names resolves, every
// enumeration number or name a row holds is defined, and no recipe leads back to
// itself. Reads the tables through the configuration access, so the search paths
// decide which tree is checked.
#include <string>
#include <vector>

// One line per problem, "<file> <row id>: <what>"; empty when the tables are sound.
std::vector<std::string> checkRecordTables();
