#pragma once
// The player's five team formations of three heroes and which one is current,
// the friends' heroes that can be hired for the next battle, and the player's
// own heroes posted for others to hire (the garrison). Every change of a
// formation or of the current one is told to the server; a refusal puts the
// formation back to what the server last accepted.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/BaseGenerals.h"
#include "engine/Json.h"
#include "engine/Sprite.h"

inline constexpr int g_n_max_config_weapon_group_list = 5; // formations
inline constexpr int g_n_max_config_weapon_number = 3;     // slots of a formation

// One formation: a hero id per slot, slot 1 first; empty = no hero (JSON null).
using HeroSet = std::array<std::optional<int>, g_n_max_config_weapon_number>;
// [id or null, id or null, id or null], as the server reads and writes it.
engine::Json heroSetToJson(const HeroSet& set);

// A friend's hero offered for hire: the server's hero record with the fee in
// gold, the owner's nickname and player id.
struct FriendHeroRecord {
    engine::Json hero; // the whole reply member; a hero record
    int heroid = 0;
    int fee = 0;
    std::string nick;
    long long pid = 0;
};

class ManagerFightConfig {
public:
    static ManagerFightConfig& getInstance();
    // Drops the manager with its formations, sprites, friend and garrison lists.
    static void clear();
    // Counts one garrison towards the daily task after a successful post.
    // Survives clear(); nothing until installed.
    static void setGarrisonTaskCounter(std::function<void()> count);

    ManagerFightConfig();
    ManagerFightConfig(const ManagerFightConfig&) = delete;
    ManagerFightConfig& operator=(const ManagerFightConfig&) = delete;

    // --- filling at login ---
    // The formations from the reply's "heroSets" ("1".."5" -> HeroSet); sets and
    // slots it does not name stay empty.
    void initConfigList(const engine::Json& reply);
    // Every slot of every formation resolved to its owned hero and portrait. An id
    // the roster does not own is cleared from its slot.
    void initConfigWeaponList();
    // The garrison from the login reply's employInfo.heros: hero_id_1, hero_id_2 (0 = none).
    void setGeneralsData(const engine::Json& heros);

    // --- formations ---
    // Sets outside 1..5 are ignored.
    void setCurrentFightIndex(int set);
    int getCurrentFightIndex() const { return n_current_index; }
    // Puts an owned hero into a slot: a hero already in the set swaps with the
    // slot's occupant, a hero new to it replaces the occupant. Then tells the
    // server ("setHeroSet"); a refusal shows its error and puts the set back to
    // what the server last accepted.
    void setChangeListIndex(int set, int slot, int heroId);
    // Tells the server the current formation ("setCurHeroSet"); a refusal shows
    // its error and puts the current formation back.
    void sendMsgCurrentFightConfig();
    // Told the number of a formation whose entries the manager has changed by itself: a refusal put it
    // back to what the server last accepted. A listener is told while the returned token lives.
    using SetChangeListener = std::function<void(int set)>;
    std::shared_ptr<void> addSetChangeListener(SetChangeListener listener);
    // The formation's three entries; all empty for a set outside 1..5.
    HeroSet getHeroSet(int set) const;
    std::shared_ptr<BaseGenerals> getWeaponObject(int set, int slot) const;
    engine::SpritePtr getWeaponSprite(int set, int slot) const;
    bool isHaveWeaponById(int set, int heroId) const;
    bool isConfigHoldByGeneralsId(int heroId, int set) const { return isHaveWeaponById(set, heroId); }
    bool isGroupHoldGenerals(int set) const;
    // Whether every hero of the set belongs to the camp (1..4); true for an empty set.
    bool isSameCountries(int set, int camp) const;
    long long getConfigApValueCurrent(int set) const;
    double getConfigHpValueCurrent(int set) const;
    void loadWeaponArmature() {}

    // --- hiring ---
    // Asks the server for the friends' heroes for hire ("getEmployFriend"); the
    // reply replaces the friend list, then callback runs once. A refusal shows
    // its error, leaves the list empty and runs `refused` instead, so that a
    // screen that locked its buttons for the request can give them back.
    void setFriendsData(std::function<void()> callback = nullptr, std::function<void()> refused = nullptr);
    const std::vector<FriendHeroRecord>& getFriendsData() const { return t_friends_list; }
    // The hired hero's portrait for the coming battle's cut-in.
    engine::SpritePtr spr_friend;

    // --- garrison ---
    const std::vector<int>& getGeneralsData() const { return t_generals_list; }
    // Posts the hero (up) or withdraws it ("setEmploySelfInfo"); once the server
    // agrees the list changes and callback runs. A refusal shows its error.
    void sendGeneralsData(int heroId, bool up, std::function<void()> callback = nullptr);

    // Per set and slot, the portrait the battle's active-skill cut-in shows (the
    // tutorial fills set 1 for its scripted team).
    std::array<std::array<engine::SpritePtr, g_n_max_config_weapon_number>, g_n_max_config_weapon_group_list>
        t_sprite_list;

private:
    static bool validSet(int set) { return set >= 1 && set <= g_n_max_config_weapon_group_list; }
    static bool validSlot(int slot) { return slot >= 1 && slot <= g_n_max_config_weapon_number; }
    void rebuildSet(int set);
    void notifySetChanged(int set);

    std::array<HeroSet, g_n_max_config_weapon_group_list> t_config_list{};
    std::array<std::array<std::shared_ptr<BaseGenerals>, g_n_max_config_weapon_number>,
               g_n_max_config_weapon_group_list>
        t_weapon_list;
    int n_current_index = 1;
    std::vector<FriendHeroRecord> t_friends_list;
    std::vector<int> t_generals_list;

    // The server's copy of one formation or of the current one. One request of
    // each is on its way at a time, so the server takes them in order and the
    // client always knows what it holds; changes made meanwhile go in one
    // request once the answer is in.
    template <class T> struct ServerCopy {
        T agreed{}; // what the server last accepted (the login's at first)
        bool inFlight = false;
        bool changedMeanwhile = false;
    };
    void sendHeroSet(int set);
    std::array<ServerCopy<HeroSet>, g_n_max_config_weapon_group_list> m_server_sets;
    ServerCopy<int> m_server_current{1};
    std::vector<std::weak_ptr<SetChangeListener>> m_set_listeners;
    std::uint64_t n_friends_applied = 0;
    std::uint64_t n_request_serial = 0;
    // Replies reach the manager only while this lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

extern std::unique_ptr<ManagerFightConfig> g_managerfinghtconfig;
