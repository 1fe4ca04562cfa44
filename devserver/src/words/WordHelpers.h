#pragma once
// Small readers the words share: request fields and the server's day.
#include "devserver/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

// A whole number given as a JSON integer or as a text of digits; nullopt otherwise.
std::optional<std::int64_t> intField(const Json& data, const char* key);

// The server keeps China's day: days and weekdays turn at midnight UTC+8.
std::int64_t serverDay(std::int64_t now);
int serverWeekday(std::int64_t now); // 1 Monday .. 7 Sunday
std::int64_t secondsToNextDay(std::int64_t now);

// The object member `key` of `object`, made an object when it is missing or of another type.
Json& objectMember(Json& object, const std::string& key);

} // namespace devserver
