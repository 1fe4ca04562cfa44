#pragma once
// Small readers the words share: request fields and the server's day.
#include "devserver/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

// The longest nickname a word stores, in bytes (twenty-one CJK characters): texts a
// word keeps stay small in the state and its file, whatever a client sends.
inline constexpr std::size_t kMaxNickBytes = 64;

// A whole number given as a JSON integer or as a text of digits; nullopt otherwise.
std::optional<std::int64_t> intField(const Json& data, const char* key);
// intField, or the fallback.
std::int64_t numOr(const Json& data, const char* key, std::int64_t fallback);

// Sums, differences and products of stored numbers held at the ends of the range
// instead of overflowing: a state file may hold any integer.
std::int64_t addClamped(std::int64_t a, std::int64_t b);
std::int64_t subClamped(std::int64_t a, std::int64_t b);
std::int64_t mulClamped(std::int64_t a, std::int64_t b);
// A stored number as a whole number: integers as they are, other numbers
// truncated and held within the range (NaN gives the fallback).
std::int64_t wholeNumber(const Json& value, std::int64_t fallback);
// The member `key` of a stored object as a whole number (wholeNumber); the fallback when the object or the
// member is missing.
std::int64_t intOr(const Json& object, const char* key, std::int64_t fallback);

// One step of splitmix64: the fixed-seed numbers the words draw their goods from (the same inputs always
// give the same goods).
std::uint64_t splitMix(std::uint64_t x);

// The server keeps China's day: days and weekdays turn at midnight UTC+8. Every
// word asks these, so one clock decides the day everywhere.
std::int64_t serverDay(std::int64_t now);
int serverWeekday(std::int64_t now); // 1 Monday .. 7 Sunday
std::int64_t secondsToNextDay(std::int64_t now);

// The object member `key` of `object`, made an object when it is missing or of another type.
Json& objectMember(Json& object, const std::string& key);

} // namespace devserver
