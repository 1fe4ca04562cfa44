/*
 * Turns reward JSON into goods records and amounts. fromTaskReward copies the four amounts, then
 * sends each prop entry through createRewardGood, which asks g_managergood for the record and
 * writes the quantity on it.
 */
#include "base/RewardBundle.h"

#include "base/BaseGood.h"
#include "engine/Log.h"
#include "manager/ManagerGood.h"
#include "util/ValueFunctions.h"

std::shared_ptr<BaseGood> createRewardGood(const engine::Json& id, long long quantity) {
    if (!g_managergood) return nullptr;
    std::shared_ptr<BaseGood> good;
    // Text ids use the string lookup. A number must be above 0 to be looked up; otherwise good
    // stays null and is logged below.
    if (id.is_string())
        good = g_managergood->getGoodById(id.get<std::string>());
    else if (const int n = initJsonData<int>(id, 0); n > 0)
        good = g_managergood->getGoodById(n);
    if (!good) {
        engine::debugLog("reward: good %s is in no goods table; left out", id.dump().c_str());
        return nullptr;
    }
    good->setHoldNumber(quantity);
    return good;
}

RewardBundle RewardBundle::fromTaskReward(const engine::Json& reward) {
    RewardBundle r;
    r.gold = initJsonField<long long>(reward, "gold", 0);
    r.money = initJsonField<long long>(reward, "money", 0);
    r.exp = initJsonField<long long>(reward, "exp", 0);
    r.stamina = initJsonField<long long>(reward, "stamina", 0);
    const Json* props = jsonMember(reward, "prop");
    if (!props || !props->is_array()) return r;
    for (const Json& prop : *props) {
        const Json* id = jsonMember(prop, "id");
        if (!id) continue;
        // A missing "num" yields a good with quantity 0; an unknown good is dropped and the rest
        // still load.
        if (auto good = createRewardGood(*id, initJsonField<long long>(prop, "num", 0))) r.goods.push_back(good);
    }
    return r;
}
