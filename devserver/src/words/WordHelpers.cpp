/*
 * Turns loosely typed JSON values into 64-bit integers, does arithmetic that saturates, and
 * derives the day, weekday and time to midnight from one clock value. A member can be read in two
 * ways: numOr goes through intField, which takes digit strings but refuses floats, while intOr
 * goes through wholeNumber, which takes floats but refuses strings. Nothing here keeps state, and
 * only objectMember changes its argument.
 */
#include "WordHelpers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace devserver {
namespace {
constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int64_t kChinaOffset = 8 * 3600;

// C++ division rounds toward zero, so a negative inexact quotient is moved down by one: -1 / 86400
// gives 0, then -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

std::int64_t addClamped(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t subClamped(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t mulClamped(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::int64_t wholeNumber(const Json& value, std::int64_t fallback) {
    // Must come before is_number_integer, which is also true for unsigned values.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return fallback;
    const double d = value.get<double>();
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return fallback;
    // 2^63 is the first double past the range; -2^63 is in it.
    if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int64_t numOr(const Json& data, const char* key, std::int64_t fallback) {
    return intField(data, key).value_or(fallback);
}

std::int64_t intOr(const Json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it == object.end() ? fallback : wholeNumber(*it, fallback);
}

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::optional<std::int64_t> intField(const Json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        // Too large a number is refused here, where wholeNumber would clamp it.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (!it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by end, not by ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int64_t serverDay(std::int64_t now) {
    return floorDiv(now + kChinaOffset, kDaySeconds);
}

int serverWeekday(std::int64_t now) {
    // 1970-01-01 was a Thursday.
    const std::int64_t day = serverDay(now);
    // Day 0 gives 3 + 1 = 4, Thursday; day -4 gives -1, which the added 7 turns into 6, so 7,
    // Sunday.
    return static_cast<int>(((day + 3) % 7 + 7) % 7) + 1;
}

// Ranges from 1 to 86400: exactly at midnight a full day remains, not 0.
std::int64_t secondsToNextDay(std::int64_t now) {
    return (serverDay(now) + 1) * kDaySeconds - kChinaOffset - now;
}

// operator[] adds a null for a missing key; a value of another type already there is replaced and
// lost.
Json& objectMember(Json& object, const std::string& key) {
    Json& member = object[key];
    if (!member.is_object()) member = Json::object();
    return member;
}

} // namespace devserver
