/*
 * Keeps the formations as hero ids, derives hero objects and portraits from them, and reports
 * changes to the server. At login initConfigList stores the ids, then initConfigWeaponList
 * resolves them through rebuildSet, for which g_managerweapon must already know the owned heroes.
 * Later edits go from setChangeListIndex to sendHeroSet, which on a refusal with no newer change
 * waiting restores the agreed copy and tells the listeners. Replies of all requests, including
 * those for hiring and the garrison, check m_alive before touching the manager, because it may
 * have been cleared while the request was out.
 */
#include "manager/ManagerFightConfig.h"

#include <algorithm>
#include <charconv>

#include "GameGlobal.h"
#include "ResPath.h"
#include "engine/Log.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerWeapon.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerFightConfig> g_managerfinghtconfig;

namespace {
std::function<void()>& garrisonTaskCounter() {
    static std::function<void()> f;
    return f;
}

// A set number as the server keys it: "1" .. "5" exactly.
std::optional<int> setNumberOfKey(std::string_view key) {
    int n = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    // from_chars stops at the first character it cannot read, so "3x" gives 3 without an error;
    // the end check refuses it. "0" and "6" fail the range.
    if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > g_n_max_config_weapon_group_list)
        return std::nullopt;
    return n;
}

void showRefusal(const engine::Json& reply) {
    setHttpTip(jsonMember(reply, "msg"));
}
} // namespace

// An empty slot is written as null and not left out, so that position keeps meaning slot: heroes 7
// and 9 in slots 1 and 3 give [7, null, 9].
engine::Json heroSetToJson(const HeroSet& set) {
    engine::Json out = engine::Json::array();
    for (const auto& id : set)
        out.push_back(id ? engine::Json(*id) : engine::Json(nullptr));
    return out;
}

ManagerFightConfig& ManagerFightConfig::getInstance() {
    if (!g_managerfinghtconfig) g_managerfinghtconfig = std::make_unique<ManagerFightConfig>();
    return *g_managerfinghtconfig;
}

void ManagerFightConfig::clear() {
    g_managerfinghtconfig.reset();
}

void ManagerFightConfig::setGarrisonTaskCounter(std::function<void()> count) {
    garrisonTaskCounter() = std::move(count);
}

ManagerFightConfig::ManagerFightConfig() = default;

// --- filling at login ---

void ManagerFightConfig::initConfigList(const engine::Json& reply) {
    if (const Json* sets = jsonMember(reply, "heroSets"); sets && sets->is_object()) {
        for (auto& [key, entries] : sets->items()) {
            auto set = setNumberOfKey(key);
            if (!set || !entries.is_array()) {
                engine::logInfo("heroSets: member \"%s\" is not a formation 1..5; left out", key.c_str());
                continue;
            }
            HeroSet& s = t_config_list[size_t(*set - 1)];
            for (size_t j = 0; j < s.size() && j < entries.size(); ++j) {
                const Json& e = entries[j];
                const int id = initJsonData<int>(e, 0);
                if (id > 0) {
                    s[j] = id;
                } else {
                    if (!e.is_null())
                        engine::logInfo("heroSets: slot %zu of formation %d is not a hero id; left empty", j + 1, *set);
                    s[j].reset();
                }
            }
        }
    }
    // Copied before initConfigWeaponList clears ids that are not owned, so the agreed sets hold
    // the ids as the login gave them. Restoring one later runs rebuildSet again, which clears such
    // ids once more.
    for (size_t i = 0; i < t_config_list.size(); ++i)
        m_server_sets[i].agreed = t_config_list[i];
    // Records only the server's side; n_current_index is set by setCurrentFightIndex. A number
    // outside 1 to 5, such as 7, counts as 1.
    const int current = initJsonField<int>(reply, "hero_set", 1);
    m_server_current.agreed = validSet(current) ? current : 1;
}

// Derives the heroes and portraits of one set from its ids, so it must run after each change of
// them; set must be 1 to 5. Both are cleared first, so an emptied slot does not keep its old
// portrait. Without g_managerweapon ownership cannot be told, so the ids stay although the slots
// show nothing.
void ManagerFightConfig::rebuildSet(int set) {
    HeroSet& ids = t_config_list[size_t(set - 1)];
    for (size_t j = 0; j < ids.size(); ++j) {
        auto& hero = t_weapon_list[size_t(set - 1)][j];
        auto& sprite = t_sprite_list[size_t(set - 1)][j];
        hero = nullptr;
        sprite = nullptr;
        if (!ids[j]) continue;
        hero = g_managerweapon ? g_managerweapon->getObjectWeaponWidthId(*ids[j]) : nullptr;
        if (hero) {
            sprite = engine::Sprite::create(getResPathStringHeroProtos(*hero));
        } else if (g_managerweapon) {
            // Sending this id back would only be refused: the slot shows nothing,
            // so it holds nothing.
            engine::logInfo("formation %d names hero %d in slot %zu, which is not owned; the slot is emptied", set,
                            *ids[j], j + 1);
            ids[j].reset();
        }
    }
}

void ManagerFightConfig::initConfigWeaponList() {
    for (int set = 1; set <= g_n_max_config_weapon_group_list; ++set)
        rebuildSet(set);
}

void ManagerFightConfig::setGeneralsData(const engine::Json& heros) {
    t_generals_list.clear();
    for (const char* key : {"hero_id_1", "hero_id_2"})
        if (int id = initJsonField<int>(heros, key, 0); id != 0) t_generals_list.push_back(id);
}

// --- formations ---

void ManagerFightConfig::setCurrentFightIndex(int set) {
    if (!validSet(set)) {
        engine::logInfo("setCurrentFightIndex: there is no formation %d", set);
        return;
    }
    // Changes the client's value only; sendMsgCurrentFightConfig tells the server.
    n_current_index = set;
}

// The returned token is the only strong reference to the listener, so the caller must keep it.
// Once it is released the weak entry expires, and the next registration sweeps it out.
std::shared_ptr<void> ManagerFightConfig::addSetChangeListener(SetChangeListener listener) {
    auto held = std::make_shared<SetChangeListener>(std::move(listener));
    m_set_listeners.erase(std::remove_if(m_set_listeners.begin(), m_set_listeners.end(),
                                         [](const auto& weak) { return weak.expired(); }),
                          m_set_listeners.end());
    m_set_listeners.push_back(held);
    return held;
}

void ManagerFightConfig::notifySetChanged(int set) {
    // A copy: a listener may add or drop listeners.
    const auto listeners = m_set_listeners;
    // lock() keeps a listener alive through its own call, even if it releases its token there. One
    // released earlier in this round is skipped; one added during the round is first told in the
    // next.
    for (const auto& weak : listeners)
        if (auto listener = weak.lock(); listener && *listener) (*listener)(set);
}

HeroSet ManagerFightConfig::getHeroSet(int set) const {
    return validSet(set) ? t_config_list[size_t(set - 1)] : HeroSet{};
}

std::shared_ptr<BaseGenerals> ManagerFightConfig::getWeaponObject(int set, int slot) const {
    if (!validSet(set) || !validSlot(slot)) return nullptr;
    return t_weapon_list[size_t(set - 1)][size_t(slot - 1)];
}

engine::SpritePtr ManagerFightConfig::getWeaponSprite(int set, int slot) const {
    if (!validSet(set) || !validSlot(slot)) return nullptr;
    return t_sprite_list[size_t(set - 1)][size_t(slot - 1)];
}

bool ManagerFightConfig::isHaveWeaponById(int set, int heroId) const {
    if (!validSet(set)) return false;
    const HeroSet& s = t_config_list[size_t(set - 1)];
    return std::any_of(s.begin(), s.end(), [heroId](const auto& id) { return id && *id == heroId; });
}

bool ManagerFightConfig::isGroupHoldGenerals(int set) const {
    if (!validSet(set)) return false;
    const HeroSet& s = t_config_list[size_t(set - 1)];
    return std::any_of(s.begin(), s.end(), [](const auto& id) { return id.has_value(); });
}

// Goes by the ids, not by t_weapon_list. A hero that cannot be made, or a missing g_managerweapon,
// counts as another camp and gives false; a set number outside 1 to 5 gives true, like an empty
// set.
bool ManagerFightConfig::isSameCountries(int set, int camp) const {
    if (!validSet(set)) return true;
    for (const auto& id : t_config_list[size_t(set - 1)]) {
        if (!id) continue;
        auto hero = g_managerweapon ? g_managerweapon->createBaseGeneralsById(*id) : nullptr;
        if (!hero || hero->getCamp() != camp) return false;
    }
    return true;
}

// Sums the resolved heroes, not the ids, so the set must have been through rebuildSet first.
long long ManagerFightConfig::getConfigApValueCurrent(int set) const {
    if (!validSet(set)) return 0;
    long long sum = 0;
    for (const auto& h : t_weapon_list[size_t(set - 1)])
        if (h) sum += getEquationGeneralsAPValue(*h);
    return sum;
}

double ManagerFightConfig::getConfigHpValueCurrent(int set) const {
    if (!validSet(set)) return 0;
    double sum = 0;
    for (const auto& h : t_weapon_list[size_t(set - 1)])
        if (h) sum += h->getHp();
    return sum;
}

void ManagerFightConfig::setChangeListIndex(int set, int slot, int heroId) {
    if (!validSet(set) || !validSlot(slot)) {
        engine::logInfo("setChangeListIndex: there is no slot %d of formation %d", slot, set);
        return;
    }
    // Checked before anything changes: rebuildSet would clear a hero that is not owned, and the
    // slot's former occupant would be lost with it.
    if (!g_managerweapon || !g_managerweapon->isHoldHeroById(heroId)) {
        engine::logInfo("setChangeListIndex: hero %d is not owned; formation %d unchanged", heroId, set);
        return;
    }
    HeroSet& s = t_config_list[size_t(set - 1)];
    // With [7, 8, 9], putting hero 9 into slot 1 finds it at index 2: slot 3 takes 7, slot 1 takes
    // 9, giving [9, 8, 7]. For a hero new to the set, from stays on the target slot, so the first
    // assignment changes nothing and the second overwrites the occupant. Either way the hero does
    // not end up in the set twice.
    size_t from = size_t(slot - 1);
    for (size_t j = 0; j < s.size(); ++j)
        if (s[j] && *s[j] == heroId) from = j;
    s[from] = s[size_t(slot - 1)];
    s[size_t(slot - 1)] = heroId;
    rebuildSet(set);

    sendHeroSet(set);
}

void ManagerFightConfig::sendHeroSet(int set) {
    const size_t i = size_t(set - 1);
    // Edits made while a request is out only raise the flag. Three quick changes thus lead to two
    // requests: the first change, then the final state.
    if (m_server_sets[i].inFlight) {
        m_server_sets[i].changedMeanwhile = true;
        return;
    }
    m_server_sets[i].inFlight = true;
    // The answer concerns this copy; t_config_list may have changed again by the time it arrives.
    const HeroSet sent = t_config_list[i];
    std::weak_ptr<int> alive = m_alive;
    sendHttpJson(g_enum_http_api_id::HTTP_SET_HERO_SET, Json{{"setId", set}, {"heroSet", heroSetToJson(sent)}},
                 [this, alive, set, i, sent](bool ok, const engine::Json& reply) {
                     if (alive.expired()) return;
                     auto& server = m_server_sets[i];
                     // Must be reset before sendHeroSet is called again below, or that call would
                     // only raise changedMeanwhile and send nothing.
                     server.inFlight = false;
                     if (ok)
                         server.agreed = sent;
                     else
                         showRefusal(reply);
                     // A newer change goes before restoring: even after a refusal the present
                     // state is sent, and the set is put back only if the last request is refused
                     // too.
                     if (server.changedMeanwhile) {
                         server.changedMeanwhile = false;
                         sendHeroSet(set);
                     } else if (!ok) {
                         t_config_list[i] = server.agreed;
                         rebuildSet(set);
                         notifySetChanged(set);
                     }
                 });
}

// Works like sendHeroSet, for a single number. If the player moves on to formation 3 while the
// request for 2 is out, 3 is sent after the answer; if 3 is then refused, the index returns to 2
// when that was accepted, otherwise to the value agreed before. Set listeners are not told, since
// no formation's entries change.
void ManagerFightConfig::sendMsgCurrentFightConfig() {
    if (m_server_current.inFlight) {
        m_server_current.changedMeanwhile = true;
        return;
    }
    m_server_current.inFlight = true;
    const int sent = n_current_index;
    std::weak_ptr<int> alive = m_alive;
    sendHttpJson(g_enum_http_api_id::HTTP_SET_CUR_HERO_SET, Json{{"curSet", sent}},
                 [this, alive, sent](bool ok, const engine::Json& reply) {
                     if (alive.expired()) return;
                     m_server_current.inFlight = false;
                     if (ok)
                         m_server_current.agreed = sent;
                     else
                         showRefusal(reply);
                     if (m_server_current.changedMeanwhile) {
                         m_server_current.changedMeanwhile = false;
                         sendMsgCurrentFightConfig();
                     } else if (!ok) {
                         n_current_index = m_server_current.agreed;
                     }
                 });
}

// --- hiring ---

void ManagerFightConfig::setFriendsData(std::function<void()> callback, std::function<void()> refused) {
    // Emptied already here, so heroes of an earlier answer are not offered while the request is
    // out.
    t_friends_list.clear();
    const std::uint64_t serial = ++n_request_serial;
    std::weak_ptr<int> alive = m_alive;
    sendHttpJson(g_enum_http_api_id::HIRE_FRIENDS, Json::object(),
                 [this, alive, serial, callback = std::move(callback),
                  refused = std::move(refused)](bool ok, const engine::Json& reply) {
                     if (alive.expired()) return;
                     if (!ok) {
                         showRefusal(reply);
                         if (refused) refused();
                         return;
                     }
                     // Each answer is a whole list: it replaces the one shown, unless an
                     // answer to a later request has been applied already.
                     if (serial > n_friends_applied) {
                         // If the answer to request 2 comes before that to request 1, this becomes
                         // 2 and the later answer is skipped, as 1 > 2 is false. The callback
                         // still runs for both.
                         n_friends_applied = serial;
                         t_friends_list.clear();
                         const Json* heroes = jsonMember(reply, "EmployHero");
                         if (heroes && heroes->is_array()) {
                             for (const Json& m : *heroes) {
                                 if (!m.is_object()) continue;
                                 t_friends_list.push_back(
                                     {m, initJsonField<int>(m, "heroid", 0), initJsonField<int>(m, "fee", 0),
                                      initJsonField(m, "nick", ""), initJsonField<long long>(m, "pid", 0)});
                             }
                         }
                     }
                     if (callback) callback();
                 });
}

// --- garrison ---

void ManagerFightConfig::sendGeneralsData(int heroId, bool up, std::function<void()> callback) {
    Json body = up ? Json{{"isup", 1}, {"heroid", heroId}} : Json{{"heroid", heroId}};
    std::weak_ptr<int> alive = m_alive;
    sendHttpJson(g_enum_http_api_id::GUARD_GENERALS, body,
                 [this, alive, heroId, up, callback = std::move(callback)](bool ok, const engine::Json& reply) {
                     if (alive.expired()) return;
                     if (!ok) {
                         showRefusal(reply);
                         return;
                     }
                     // Searched when the answer arrives, because the list may have changed since
                     // the request was sent. Testing for end keeps a hero from being listed twice
                     // when two posts of it are accepted.
                     auto at = std::find(t_generals_list.begin(), t_generals_list.end(), heroId);
                     if (up) {
                         if (at == t_generals_list.end()) t_generals_list.push_back(heroId);
                     } else if (at != t_generals_list.end()) {
                         t_generals_list.erase(at);
                     }
                     if (callback) callback();
                     if (up)
                         if (auto& count = garrisonTaskCounter()) count();
                 });
}
