#pragma once
// The player data on the sample tables and a fake wall clock, with the hooks
// the player data calls recorded. The record outlives every manager, so each
// test states the fields it depends on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UserData.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerUserData.h"
#include "manager/UserDataHooks.h"

namespace playerdata_test {

using engine::Json;

inline constexpr long long kStart = 1'767'225'600; // 2026-01-01 00:00:00 UTC

// What the player data asked of the hooks.
struct HookLog {
    std::vector<LevelUpPopupData> popups;
    std::vector<engine::Node*> popupParents;
    int achievementUpdates = 0;
    int badgeRefreshes = 0;
};

inline void recordHooks(HookLog& log) {
    UserDataHooks& h = userDataHooks();
    h.showPlayerUpgrade = [&log](const LevelUpPopupData& d, engine::Node* parent) {
        log.popups.push_back(d);
        log.popupParents.push_back(parent);
    };
    h.updateAchievement = [&log] { ++log.achievementUpdates; };
    h.flushBottomMenu = [&log] { ++log.badgeRefreshes; };
}

// A login reply's player fields: stamina of a cap, a level, progress from the start.
inline Json playerSection(int level, long long stamina, long long cap) {
    return Json{{"userId", 10001},    {"token", "t"},    {"nick", "阿青"}, {"stamina", stamina},
                {"gold", 1000},       {"money", 100},    {"level", level}, {"exps", 0},
                {"max_stamina", cap}, {"top_battle", 0}, {"top_extra", 0}};
}

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setRootDir(VELMORA_SOURCE_DIR);
        engine::FileUtils::getInstance().setSearchPaths({"res", "res/json"});
        clock = std::make_shared<engine::FakeClock>(double(kStart));
        engine::installClock(clock);
        clearLoginData();
        recordHooks(hooks);
        record().setUserLevel(0);
    }
    void TearDown() override {
        clearLoginData();
        userDataHooks() = {};
        engine::installClock(nullptr);
    }

    static UserData& record() { return UserData::getInstance(); }
    static ManagerUserData& data() { return ManagerUserData::getInstance(); }
    void advance(long long seconds) { clock->advance(double(seconds)); }
    long long now() const { return clock->wallSeconds(); }

    // A login: the player fields and the two recovery sections (null: absent).
    void login(const Json& player, const Json& staminaRecover = nullptr, const Json& skillpointRecover = nullptr) {
        data().initUserGameData(player, staminaRecover.is_null() ? nullptr : &staminaRecover,
                                skillpointRecover.is_null() ? nullptr : &skillpointRecover, true);
    }

    std::shared_ptr<engine::FakeClock> clock;
    HookLog hooks;
};

} // namespace playerdata_test
