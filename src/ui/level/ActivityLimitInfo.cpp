/*
 * Reads the server's entry counts into a map keyed by activity id text, and tells from the receipt
 * second and `openTime` when they must be fetched again.
 */
#include "ui/level/ActivityLimitInfo.h"

#include "util/ValueFunctions.h"

long long ActivityLimitInfo::getSum(int activityId) const {
    auto it = sum.find(std::to_string(activityId));
    return it == sum.end() ? 0 : it->second;
}

bool ActivityLimitInfo::isExpired(long long now) const {
    // now - n_receive_time cannot overflow for two clock seconds; openTime is the server's, whatever it is.
    long long passed = 0;
    if (__builtin_sub_overflow(now, n_receive_time, &passed)) return now > n_receive_time;
    // Received at 1000 with `openTime` 60, the numbers hold through 1059 and expire at 1060; with
    // `openTime` 0 they expire at once.
    return passed >= openTime;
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
