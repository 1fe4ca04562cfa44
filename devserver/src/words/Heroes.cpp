// The words that grow the roster. Summoning a hero takes the souls of its soul
// good (`soul`, `soul_num` of its row of AllHeros.json) and adds the hero at
// level 1, grade 1 and the table's initial star, as the login reply then carries it.
#include "PlayerState.h"
#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <string>

namespace devserver {
namespace {

// Codes of the client's message table.
constexpr int kCodeNoSuchHero = 7207;  // "此武将不存在"
constexpr int kCodeHeroOwned = 5212;   // "武将已存在"
constexpr int kCodeTooFewSouls = 8000; // "将魂不足，无法召唤武将"

// The hero's row when it may be summoned (isok 1); null otherwise.
const Json* usableHero(const DevServer& server, std::int64_t heroId) {
    const Json& heroes = resTable(server, "json/AllHeros.json");
    if (!heroes.is_object()) return nullptr;
    auto row = heroes.find(std::to_string(heroId));
    if (row == heroes.end() || !row->is_object()) return nullptr;
    if (intField(*row, "isok").value_or(0) != 1) return nullptr;
    return &*row;
}

std::int64_t heldOf(const Json& player, std::int64_t goodId) {
    auto props = player.find("props");
    if (props == player.end() || !props->is_object()) return 0;
    auto good = props->find(std::to_string(goodId));
    if (good == props->end() || !good->is_object()) return 0;
    return intField(*good, "num").value_or(0);
}

Json summonHero(RequestContext& c) {
    const auto heroId = intField(c.data, "heroId");
    if (!heroId || *heroId <= 0) return errorReply(kCodeMalformedRequest);
    const Json* row = usableHero(c.server, *heroId);
    if (!row) return errorReply(kCodeNoSuchHero);
    Json& player = c.account->player;
    Json& heros = objectMember(player, "heros");
    if (heros.contains(std::to_string(*heroId))) return errorReply(kCodeHeroOwned);

    const std::int64_t soul = intField(*row, "soul").value_or(0);
    const std::int64_t need = intField(*row, "soul_num").value_or(0);
    const std::int64_t held = heldOf(player, soul);
    if (soul <= 0 || held < need) return errorReply(kCodeTooFewSouls);

    Json& props = objectMember(player, "props");
    if (held - need > 0)
        props[std::to_string(soul)] = Json{{"num", held - need}};
    else
        props.erase(std::to_string(soul));
    Json hero = heroRecord(c.server, *heroId, intField(*row, "star").value_or(1), 1);
    heros[std::to_string(*heroId)] = hero;
    return Json{{"hero", std::move(hero)}};
}

} // namespace

void registerHeroWords(DevServer& server) {
    server.registerWord("summonHero", summonHero, true);
}

} // namespace devserver
