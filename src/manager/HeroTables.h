#pragma once
// The hero tables decoded once for the process, with each hero's record built
// from its rows once: the prototype every new record of that hero is copied
// from. A login makes a record of every usable hero, so building them from the
// rows at each login was most of its work.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/BaseGenerals.h"
#include "engine/Json.h"

class HeroTables {
public:
    // The tables as the files stand: the same object while none of their texts
    // has changed, a new one (prototypes built anew) once one has.
    static std::shared_ptr<const HeroTables> current();

    // The table rows a hero is built from.
    GeneralsConfigRows configRows(int heroId) const;
    // A new record of the hero at level 1, a copy of its prototype; null (with a
    // debug line naming the first table that lacks it) when the tables cannot build it.
    std::shared_ptr<BaseGenerals> createHero(int heroId) const;

    engine::Json t_all_heros;   // object by hero id text
    engine::Json t_hero_protos; // object by armature
    std::vector<engine::Json> t_growup, t_grade, t_level_up, t_star_up, t_skill_base, t_skill_effect;
    std::array<std::vector<engine::Json>, 4> t_skill_level_up;
    std::unordered_map<int, std::vector<const engine::Json*>> growupByHero, gradeByHero, skillByHero;
    std::unordered_map<int, const engine::Json*> effectById;

    // The decoded files these tables were made from, in a fixed order.
    using Sources = std::vector<std::shared_ptr<const engine::Json>>;
    explicit HeroTables(Sources sources);
    HeroTables(const HeroTables&) = delete;
    HeroTables& operator=(const HeroTables&) = delete;

private:
    struct Prototype {
        std::shared_ptr<const BaseGenerals> hero; // null when the tables cannot build it
        const char* missing = nullptr;            // then: what is missing
    };
    Prototype build(int heroId) const;

    Sources sources_;
    std::unordered_map<int, Prototype> prototypes_;
};
