// A headless battle with the real actors and the real skill system, fed arbitrary
// package rows on the shipped heroes' skills, skill levels as the server could send
// them, and a sequence of trigger reports, presses, heals, falls, monster deaths and
// frames. Nothing may crash or hang (every report returns: the dispatcher bounds its
// re-entry), and the battle's values stay sound: HP finite and never below 0, every
// meter finite and never below 0. The tables are read once; each input plays a fresh battle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/BattleFlags.h"
#include "game/ResurrectionParameter.h"
#include "game/SkillTriggerState.h"
#include "support/SkillBattle.h"

namespace {

using Json = engine::Json;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "skill battle invariant broken: %s\n", what);
    std::abort();
}

using Bytes = fuzzsupport::ByteReader;

// A package parameter: the two named targets, nothing, or a figure.
Json parm(Bytes& in) {
    switch (in.pick(5)) {
    case 0:
        return "A";
    case 1:
        return "B";
    case 2:
        return nullptr;
    default:
        return in.number();
    }
}

Json packageRow(Bytes& in) {
    Json r = Json::object();
    r["effect_id"] = 20001 + in.pick(8);
    r["need_battle"] = in.pick(2);
    r["trigger_type"] = in.pick(22);
    r["trigger_event_type1"] = in.pick(22);
    r["trigger_event_type_count1"] = in.pick(8);
    r["trigger_event_type2"] = in.pick(3) == 0 ? Json(in.pick(22)) : Json(nullptr);
    r["trigger_event_type_count2"] = in.pick(8);
    r["condition_type1"] = in.pick(16);
    r["condition_type_parm1"] = parm(in);
    r["available_count"] = in.pick(3);
    r["buff_cancel_type"] = in.pick(3);
    r["effect_type"] = in.pick(68);
    r["effect_value1"] = in.number();
    r["effect_step_value1"] = in.number();
    r["effect_value2"] = in.number();
    r["continue_type"] = in.pick(6);
    r["continue_time"] = parm(in);
    r["buff_interval_time"] = parm(in);
    r["buff_type"] = in.pick(3) == 0 ? Json(nullptr) : Json(in.pick(4));
    r["buff_priority"] = in.pick(4);
    static const Json overlays[] = {nullptr, 1, 2, 100, 7};
    r["overlay_type"] = overlays[in.pick(5)];
    r["overlay_max"] = in.pick(5) - 1;
    r["buff_pos_type"] = in.pick(3);
    r["is_play_base_effect"] = in.pick(2);
    r["sequence_handle_type"] = in.pick(2);
    static const char* onceNames[] = {"", "eft_crack", "eft_missing"};
    static const char* continueNames[] = {"", "eft_burn", "eft_shield"};
    r["buff_once_effect"] = onceNames[in.pick(3)];
    r["buff_once_align"] = in.pick(4);
    r["buff_continue_effect"] = continueNames[in.pick(3)];
    r["buff_continue_align"] = in.pick(4);
    r["show_name"] = in.pick(2);
    return r;
}

void checkBattle(testsupport::SkillBattle& b) {
    auto& d = *b.driver;
    require(std::isfinite(d.monsterHp) && d.monsterHp >= 0, "monster HP");
    for (double hp : d.slotHp)
        require(std::isfinite(hp) && hp >= 0, "slot HP");
    for (int slot = 1; slot <= 4; ++slot)
        if (const Weapon* w = d.effects->getWeapon(slot))
            // A cap lowered by a lasting effect may leave a meter above it: full, never negative.
            require(std::isfinite(w->getEnergy()) && w->getEnergy() >= 0, "energy");
    require(std::isfinite(g_battleFlags.n_enemy_damage_pending) && g_battleFlags.n_enemy_damage_pending >= 0,
            "pending monster damage");
}

testsupport::SkillBattle* battle = nullptr;

// The shipped heroes, made once: each input puts their packages back to the shipped rows.
struct Prototype {
    GeneralsPtr hero;
    double hp = 0;
    std::vector<std::pair<std::shared_ptr<BaseSkillPackage>, Json>> rows;
};
std::vector<Prototype>* prototypes = nullptr;

Json shippedRows() {
    const auto text = engine::FileUtils::getInstance().getStringFromFile("res/json/HeroSkillEffectInfo.json");
    return text ? Json::parse(*text, nullptr, false) : Json::array();
}

void makePrototypes() {
    prototypes = new std::vector<Prototype>();
    const Json rows = shippedRows();
    std::map<int, Json> byId;
    if (rows.is_array())
        for (const auto& r : rows)
            byId[r.value("effect_id", 0)] = r;
    for (int id = 101; id <= 112; ++id) {
        std::string why;
        if (!battle->setTeam({{id, 1}}, why)) continue;
        Prototype p{battle->team[0], battle->team[0]->getHp(), {}};
        for (const auto& s : p.hero->t_baseskill)
            if (s)
                for (const auto& pkg : s->t_base_skill_page)
                    if (byId.count(pkg->n_id)) p.rows.push_back({pkg, byId[pkg->n_id]});
        prototypes->push_back(std::move(p));
    }
}

// A prototype as it ships, at that level.
GeneralsPtr freshHero(Prototype& p, int level) {
    for (auto& [pkg, row] : p.rows) {
        const int owner = p.hero->getId();
        pkg->initWithConfig(row);
        pkg->n_generals_id = owner;
        pkg->resetAll();
        pkg->clearTriggerEventState();
    }
    for (const auto& s : p.hero->t_baseskill)
        if (s) s->setLevel(level);
    p.hero->setHp(p.hp);
    p.hero->setIsAlive(true);
    return p.hero;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    battle = new testsupport::SkillBattle();
    makePrototypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    auto& b = *battle;
    b.driver.reset();
    static const int levels[] = {0, 1, 5, 70, 1000000, -3};
    if (prototypes->empty()) return 0;
    std::vector<GeneralsPtr> team;
    std::vector<bool> used(prototypes->size(), false);
    const int slots = 1 + in.pick(4);
    for (int i = 0; i < slots; ++i) {
        const size_t k = size_t(in.pick(int(prototypes->size())));
        // A hero stands once in a team; an empty slot elsewhere than slot 1.
        if ((i > 0 && in.pick(4) == 0) || used[k]) {
            team.push_back(nullptr);
            continue;
        }
        used[k] = true;
        team.push_back(freshHero((*prototypes)[k], levels[in.pick(6)]));
    }
    if (!team[0]) {
        for (size_t k = 0; k < used.size() && !team[0]; ++k)
            if (!used[k]) {
                used[k] = true;
                team[0] = freshHero((*prototypes)[k], 1);
            }
        if (!team[0]) return 0;
    }
    b.useTeam(team);
    std::string why;
    // Arbitrary rows in place of some of the shipped packages.
    for (const auto& h : b.team) {
        if (!h) continue;
        h->setHp(in.pick(3) ? 1 + in.pick(2000) : 1e9);
        for (const auto& s : h->t_baseskill)
            if (s)
                for (const auto& p : s->t_base_skill_page)
                    if (in.pick(3) == 0) {
                        p->initWithConfig(packageRow(in));
                        p->n_generals_id = in.pick(4) ? h->getId() : 101 + in.pick(12);
                    }
    }
    static const long long monsters[] = {1001, 1002, 1024, 1101};
    std::vector<long long> wave;
    for (int i = 1 + in.pick(3); i > 0; --i)
        wave.push_back(monsters[in.pick(4)]);
    if (!b.setMonsters(wave, why)) return 0;
    for (size_t i = 0; i < wave.size(); ++i)
        b.setMonsterHp(int(i) + 1, in.pick(3) ? 1 + in.pick(3000) : 1e9);
    b.setNormal(in.pick(2));
    if (!b.start(why)) return 0;

    // Four battle seconds at most: enough for ticks, effect animations and a fall, few enough
    // for a bounded run to cover many inputs.
    int framesLeft = 240;
    for (int op = 0; op < 200 && in.n > 0 && framesLeft > 0 && !b.driver->over(); ++op) {
        auto& d = *b.driver;
        switch (in.pick(10)) {
        case 0: {
            const int state = g_enum_n_skill_trigger_state::kValues[size_t(in.pick(20))];
            SkillTriggerParam param;
            if (in.pick(2)) param = in.number();
            if (state == g_enum_n_skill_trigger_state::PLAYER_DIE && in.pick(2)) {
                auto r = std::make_shared<ResurrectionParameter>();
                r->maxhp = in.number();
                r->iType = 1001 + in.pick(3);
                param = r;
            }
            d.effects->setSkillTriggerState(state, param);
            break;
        }
        case 1:
            b.attack();
            break;
        case 2:
            b.defend();
            break;
        case 3: {
            std::vector<GeneralsPtr> targets;
            for (const auto& h : b.team)
                if (h && in.pick(2)) targets.push_back(h);
            d.effects->addBufferHpAdd(targets, in.number(), in.pick(2));
            break;
        }
        case 4:
            // The scene's own blows (the driver's stand-in takes what a blow can be: 0 .. 1e9).
            if (d.player) d.heroTakes(in.pick(2) ? 1e9 : in.pick(200));
            break;
        case 5:
            d.damageMonster(in.pick(2) ? 1e9 : in.pick(200));
            break;
        case 6:
            d.effects->setEnemyHurt(in.number(), SkillEffects::HurtMode(in.pick(4)));
            break;
        case 7:
            b.riposte(in.pick(2));
            b.defendBefore(in.pick(2) ? std::optional<double>(in.pick(5) / 10.0) : std::nullopt);
            break;
        default: {
            const int n = 1 + in.pick(40);
            for (int i = 0; i < n && framesLeft > 0; ++i, --framesLeft)
                b.frame();
            break;
        }
        }
        checkBattle(b);
    }
    b.driver.reset();
    return 0;
}
