#pragma once
// Consistency of the player and campaign tables: the player level table, the
// chapters, stages and battles of both difficulties with their monsters and
// drops, the activity modes with their battles, monsters and drops, the revive
// and gold-store refresh prices, and the local server's sign-in calendar. Every
// column the readers need is there, every id a row names resolves (monsters,
// goods, heroes, stages, chapters, activities), and the campaign's ids are laid
// out the way progress compares them. Reads through the configuration access,
// so the search paths decide which tree is checked.
#include <string>
#include <vector>

// One line per problem, "<file> <row id>: <what>"; empty when the tables are sound.
std::vector<std::string> checkPlayerDataTables();

// Where the local server's sign-in calendar lives, relative to a search path.
inline constexpr const char* kSignInTableFile = "server/SignInTable.json";
