#pragma once
// Small shared helpers: reading reply and table values with defaults, rounding,
// time texts, trimming, a random chance, the player's experience total, and the
// loaders that register armature export files.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Json.h"

using Json = engine::Json;

// The debug switch: the debug log prints, and developer aids show, only when it is on.
extern bool isDebug;

bool isNil(const Json* value);
inline bool isNil(const Json& value) { return value.is_null(); }

namespace detail {
template <class T> std::optional<T> jsonAs(const Json& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer()) {
            // Out-of-range integers are as good as absent: never wrap silently.
            if (v.is_number_unsigned()) {
                auto u = v.get<unsigned long long>();
                if (u <= static_cast<unsigned long long>(std::numeric_limits<T>::max())) return static_cast<T>(u);
                return std::nullopt;
            }
            auto s = v.get<long long>();
            if (s >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                (s < 0 || static_cast<unsigned long long>(s) <= static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                return static_cast<T>(s);
            return std::nullopt;
        }
        if (v.is_number_float()) {
            // A whole number within T's range; the range is tested before any cast, which
            // would be undefined for a value outside it (a reply can carry 1e300).
            const double d = v.get<double>();
            const double top = std::ldexp(1.0, std::numeric_limits<T>::digits); // T's largest value + 1
            const double bottom = std::is_signed_v<T> ? -top : 0.0;
            if (d >= bottom && d < top && d == std::trunc(d)) return static_cast<T>(d);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) return static_cast<T>(v.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, Json>) {
        if (!v.is_null()) return v;
    }
    return std::nullopt;
}
} // namespace detail

// The value, or the default when it is absent, JSON null or of the wrong type.
// Every field read from a server reply or a configuration table goes through this.
template <class T> T initJsonData(const Json* value, T def) {
    if (!value) return def;
    if (auto v = detail::jsonAs<T>(*value)) return *v;
    return def;
}
template <class T> T initJsonData(const Json& value, T def) { return initJsonData<T>(&value, std::move(def)); }
inline std::string initJsonData(const Json* value, const char* def) { return initJsonData<std::string>(value, def); }
inline std::string initJsonData(const Json& value, const char* def) { return initJsonData<std::string>(&value, def); }

// A member of an object, or nullptr when the object is not one or lacks it.
const Json* jsonMember(const Json& object, std::string_view key);
// The field of an object through initJsonData.
template <class T> T initJsonField(const Json& object, std::string_view key, T def) {
    return initJsonData<T>(jsonMember(object, key), std::move(def));
}
inline std::string initJsonField(const Json& object, std::string_view key, const char* def) {
    return initJsonData<std::string>(jsonMember(object, key), def);
}

// floor(x), plus 1 when the fraction is 0.5 or more (half up, also below zero).
double mathGetRound(double x);

// Whole minutes (no leading zero) and seconds (two digits).
std::pair<std::string, std::string> getTimeStringWithMinuteSecond(long long seconds);
struct HoursMinuteSecond {
    std::string hours, minutes, seconds;
};
// Whole hours (no leading zero), minutes and seconds (two digits each).
HoursMinuteSecond getTimeStringWithHoursMinuteSecond(long long seconds);

inline bool table_isEmpty(const Json& t) { return t.is_null() || t.empty(); }

// Every space character removed (other white space stays); nothing in, nothing out with a log line.
std::optional<std::string> trimAll(const std::optional<std::string>& s);

// The player's experience total: exp plus the "exp" of level rows 1 .. level-1, in row order.
long long getCurrentExpAndLevelConvertToTotalExp(const std::vector<Json>& levelRows, long long exp, int level);

// True with chance p. Reseeds the process-wide generator with the wall clock in whole
// seconds first, so every call within one second draws the same number.
bool isRandomInRange(double p);

// Debug dump of a table, one line per entry; prints only when isDebug is on.
void print_debug_table(const Json& t, int indent = 0);

// The muted debug print that battle and manager code still calls.
template <class... A> void m(A&&...) {}

// Percent of a bar: min(value, max) * 100 / max; max must be above 0.
template <class Bar> void setProgressbarPercent(Bar& bar, double value, double max) {
    if (max <= 0) return;
    bar.setPercent(static_cast<float>((value < max ? value : max) * 100.0 / max));
}

// --- armature loaders: register export files with the engine's armature data ---
// base + ".ExportJson".
void loadArmature(const std::string& base);
// base + ".csb".
void loadArmatureCsb(const std::string& base);
// png + ".png", plist + ".plist", json + ".ExportJson".
void loadArmatureFile(const std::string& png, const std::string& plist, const std::string& json);
// An armature with one sprite sheet: base + "0.png", base + "0.plist", base + ".ExportJson".
void loadArmatureJson(const std::string& base);
