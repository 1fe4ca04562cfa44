// Arbitrary player sections through the player data: a login or a settlement
// reply's fields, its recovery sections, free-draw and daily-refresh data, a
// skill upgrade's points, then a tick; and arbitrary monster lists through a
// drop index. Nothing may crash, overflow or leave the record out of its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameGlobal.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerUserData.h"
#include "util/ValueFunctions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    engine::FileUtils::getInstance().setRootDir(VELMORA_RES_ROOT);
    engine::FileUtils::getInstance().setSearchPaths({"res", "res/json"});
    engine::installClock(std::make_shared<engine::FakeClock>(1'767'225'600.0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Json> parsed = engine::parseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const Json& reply = *parsed;

    if (reply.is_array()) {
        ManagerDrop drops(true);
        drops.initDrop(std::vector<Json>(reply.begin(), reply.end()));
        for (const Json& list : reply)
            if (list.is_array() && !list.empty())
                drops.getBaseDropByBattleId(initJsonField<long long>(list[0], "battle", 0));
        drops.getBaseDropByGoodId(20111);
        return 0;
    }

    ManagerUserData& player = ManagerUserData::getInstance();
    const Json* spent = jsonMember(reply, "spent");
    player.initUserGameData(reply, jsonMember(reply, "staminaRecover"), jsonMember(reply, "skillpointRecover"),
                            reply.contains("nick"), initJsonData<long long>(spent, 0));
    player.setLuckdraw(reply);
    player.resetUserTime(jsonMember(reply, "skillpointRecover"));
    player.addExp(initJsonField<long long>(reply, "grant", 0), nullptr);
    player.addStaminaValue(initJsonField<long long>(reply, "gift", 0), true);
    player.addUserGold(initJsonField<long long>(reply, "gold_gift", 0));
    // A tick, unless it would send the daily refresh (there is no server here).
    const long long refresh = player.getUpdateLuckdrawDataTime();
    const bool ticked = refresh == 0 || refresh > engine::clock().wallSeconds();
    if (ticked) player.updateUserData();

    const UserData& record = player.getUserData();
    if (record.getUserGold() > g_n_user_max_gold && initJsonField<long long>(reply, "gold", 0) <= g_n_user_max_gold)
        std::abort(); // an addition passed the limit
    if (ticked && record.getUserSkillPoint() > g_n_user_skill_point_max && !jsonMember(reply, "skillpointRecover"))
        std::abort(); // a tick left more points than the limit
    clearLoginData();
    return 0;
}
