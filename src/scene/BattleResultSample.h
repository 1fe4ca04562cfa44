#pragma once
// A won battle's result for a developer's look and for the benchmark: the
// heroes (built from the hero table, first slot 1) each with a server record one
// level up (the first three levels), the goods of the first `goods` ids of the
// goods tables, dropped twice each by alternate monsters, three stars, one
// revive. Heroes the tables cannot build are left out.
#include <memory>
#include <vector>

#include "scene/BattleSettlement.h"

std::shared_ptr<BattleResultData> sampleBattleResult(const std::vector<int>& heroIds, int goods);
