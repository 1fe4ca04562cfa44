#include "ui/level/ActivityLimitInfo.h"

#include "util/ValueFunctions.h"

long long ActivityLimitInfo::getSum(int activityId) const {
    auto it = sum.find(std::to_string(activityId));
    return it == sum.end() ? 0 : it->second;
}

ActivityLimitInfo ActivityLimitInfo::fromJson(const engine::Json& time, long long receivedAt) {
    ActivityLimitInfo info;
    info.n_receive_time = receivedAt;
    if (!time.is_object()) return info;
    for (const auto& [key, value] : time.items()) {
        if (!value.is_object()) continue;
        info.sum[key] = initJsonField(value, "sum", 0LL);
    }
    info.week = initJsonField(time, "week", 0);
    info.openTime = initJsonField(time, "openTime", 0LL);
    return info;
}
