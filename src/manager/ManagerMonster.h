#pragma once
// The monster factory of a session: reads "AllMonsters.json" once and makes a
// fresh record for every wave that names a monster id.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/BaseMonster.h"
#include "engine/Json.h"

class ManagerMonster {
public:
    // The session's factory, created (and the table read) on first use.
    static ManagerMonster& getInstance();
    // Forgets it; the next getInstance reads the table again.
    static void clear();

    ManagerMonster();

    // A new monster record from the row keyed by the id's text; null for an id the
    // table lacks. Each call gives a record of its own.
    std::shared_ptr<BaseMonster> createMonster(long long id) const;
    std::shared_ptr<BaseMonster> createMonster(std::string_view id) const;
    // An id as a reply carries it: an integer or a text.
    std::shared_ptr<BaseMonster> createMonster(const engine::Json& id) const;

    size_t size() const { return t_monsters.size(); }

private:
    // Rows decoded once; a record is a copy of its row's prototype.
    std::map<std::string, BaseMonster, std::less<>> t_monsters;
};

extern std::unique_ptr<ManagerMonster> g_managermonster;
