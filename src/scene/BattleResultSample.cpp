#include "scene/BattleResultSample.h"

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "base/BaseGenerals.h"
#include "base/RewardBundle.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerWeapon.h"

std::shared_ptr<BattleResultData> sampleBattleResult(const std::vector<int>& heroIds, int goods) {
    auto data = std::make_shared<BattleResultData>();
    data->star = 3;
    data->rewardGold = 1860;
    data->rewardExp = 240;
    auto& roster = ManagerWeapon::getInstance();
    size_t slot = 0;
    for (int id : heroIds) {
        if (slot >= data->generals.size()) break;
        auto hero = roster.createBaseGeneralsById(id);
        if (!hero) continue;
        const int gain = slot == 0 ? 3 : 1;
        data->generals[slot++] = hero;
        data->generals_data.push_back({{"heroid", id},
                                       {"level", hero->getLevelCurrent() + gain},
                                       {"exp", roster.getLevelMaxExp(hero->getLevelCurrent() + gain) / 3}});
    }
    // The goods are made from the inventory's tables, also before any login.
    ManagerGood::getInstance();
    // Equipment, fragments, souls, supplies and scrolls in turn, so that every kind of icon shows.
    const int firstIds[] = {20111, 40211, 50101, 60001, 30211};
    std::vector<std::shared_ptr<BaseGood>> made;
    for (int i = 0; int(made.size()) < goods && i < 40; ++i)
        if (auto g = createRewardGood(firstIds[i % 5] + i / 5, 1)) made.push_back(g);
    data->rewardGoods.resize(2);
    for (size_t i = 0; i < made.size(); ++i) {
        data->rewardGoods[0].push_back({made[i], 1});
        data->rewardGoods[1].push_back({made[(i + 1) % made.size()], 1});
    }
    // The constants as shipped, also before a login has read them.
    const ScoreConfig config = ScoreConfig::fromJson(getJsonData(g_enum_n_json_file_name_id::BATTLE_RESULT_CONFIG));
    data->battleDelailed = BattleDelailed::make({95, 0, 24, 3, 1, 1}, config);
    return data;
}
