#include "WordHelpers.h"
#include "Words.h"
#include "devserver/DevServer.h"

#include <array>

namespace devserver {
namespace {
// The activities of each mode: sand battles 101, 102; biographies 201 to 204.
const std::array<std::vector<int>, 2> kActivitiesOfMode = {{{101, 102}, {201, 202, 203, 204}}};
} // namespace

// The account counts today's entries per activity in its player state:
//   activityEntries: activity id -> {day, sum}
// The activity battle words write them; "getActivityLDLimitInfo" reads a mode's share.
void registerActivityWords(DevServer& server) {
    server.registerWord(
        "getActivityLDLimitInfo",
        [](RequestContext& c) -> Json {
            const std::optional<std::int64_t> mode = intField(c.data, "mode_id");
            if (!mode || (*mode != 1 && *mode != 2)) return errorReply(kCodeMalformedRequest);
            const std::int64_t today = serverDay(c.now);
            Json& entries = objectMember(c.account->player, "activityEntries");

            Json limit = Json::object();
            for (int activity : kActivitiesOfMode[static_cast<std::size_t>(*mode - 1)]) {
                auto it = entries.find(std::to_string(activity));
                if (it == entries.end() || !it->is_object() || intField(*it, "day") != today) continue;
                limit[std::to_string(activity)] = Json{{"sum", it->value("sum", 0)}};
            }
            limit["week"] = serverWeekday(c.now);
            limit["openTime"] = secondsToNextDay(c.now);
            return Json{{"time", std::move(limit)}};
        },
        true);
}

} // namespace devserver
