#pragma once
// What a claim grants: gold, premium currency, player experience, stamina and
// goods. The client grants it only once the server has accepted the claim.
// A daily task carries it as its `reward` object; mails, redeem codes and the
// achievement table write the same amounts under their own keys.
#include <memory>
#include <vector>

#include "engine/Json.h"

class BaseGood;

struct RewardBundle {
    long long gold = 0;
    long long money = 0;
    long long exp = 0;
    long long stamina = 0;
    // Fresh records (never the held ones) whose held count is the quantity, 999 at most.
    std::vector<std::shared_ptr<BaseGood>> goods;

    // The task form: {gold, money, exp, stamina, prop: [{id, num}]}. A missing or null
    // amount is 0; a good that the goods tables do not know is left out.
    static RewardBundle fromTaskReward(const engine::Json& reward);
};

// A fresh goods record of the id (a number or a text of digits) holding the quantity;
// null when the goods tables do not know the id or no inventory is there to ask.
std::shared_ptr<BaseGood> createRewardGood(const engine::Json& id, long long quantity);
