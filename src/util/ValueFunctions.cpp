/*
 * Supplies the helpers for reading JSON values, rounding, formatting times, chance, debug dumps
 * and armature loading. Apart from the debug switch, the random generator and the armature data,
 * which are shared by the whole program, they work on their arguments alone.
 */
#include "util/ValueFunctions.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"

bool isDebug = false;

bool isNil(const Json* value) { return !value || value->is_null(); }

// The result points into the object, so use it only while the object lives and is not changed.
const Json* jsonMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The fraction is measured from the floor, so halves go up on both sides of zero: 2.5 gives 3, and
// -2.5 has floor -3 and fraction 0.5, which gives -2.
double mathGetRound(double x) {
    double f = std::floor(x);
    return (x - f >= 0.5) ? f + 1 : f;
}

namespace {
std::string twoDigits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}
} // namespace

// Minutes are not wrapped at 60: 3725 seconds give "62" and "05". A negative time counts as 0.
std::pair<std::string, std::string> getTimeStringWithMinuteSecond(long long seconds) {
    if (seconds < 0) seconds = 0;
    return {std::to_string(seconds / 60), twoDigits(seconds % 60)};
}

HoursMinuteSecond getTimeStringWithHoursMinuteSecond(long long seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds give "1", "02" and "05": 3725 / 60 is 62, and 62 % 60 leaves 2 minutes.
    return {std::to_string(seconds / 3600), twoDigits(seconds / 60 % 60), twoDigits(seconds % 60)};
}

std::optional<std::string> trimAll(const std::optional<std::string>& s) {
    if (!s) {
        engine::debugLog("the string parameter is nil");
        return std::nullopt;
    }
    std::string out;
    out.reserve(s->size());
    for (char c : *s)
        if (c != ' ') out.push_back(c);
    return out;
}

long long getCurrentExpAndLevelConvertToTotalExp(const std::vector<Json>& levelRows, long long exp, int level) {
    long long total = exp;
    // Level 3 with 50 exp and rows of 100 and 200 totals 350; level 1 adds no row. A level beyond
    // the table adds just the rows there are, and a row without a readable "exp" adds 0.
    for (int i = 0; i < level - 1 && i < int(levelRows.size()); ++i) total += initJsonField<long long>(levelRows[size_t(i)], "exp", 0);
    return total;
}

bool isRandomInRange(double p) {
    engine::reseedRandomFromClock();
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    // The draw is at least 0 and below 1, so a p of 1 or more always succeeds and a negative p
    // never does.
    return dist(engine::randomEngine()) <= p;
}

namespace {
// Calls itself for nested tables, one indent step of four spaces deeper each time. A plain value
// at the top prints nothing.
void dumpTable(const Json& t, int indent) {
    const std::string pad(size_t(indent) * 4, ' ');
    auto keyText = [&](const std::string& k, bool quoted) { return quoted ? "[\"" + k + "\"]" : "[" + k + "]"; };
    auto emit = [&](const std::string& key, const Json& v) {
        if (v.is_object() || v.is_array()) {
            engine::logLine(pad + key + " = {");
            dumpTable(v, indent + 1);
            engine::logLine(pad + "},");
        } else {
            std::string line = pad + key + " = ";
            if (v.is_string())
                line.append("\"").append(v.get<std::string>()).append("\"");
            else
                line += v.dump();
            engine::logLine(line + ",");
        }
    };
    if (t.is_object()) {
        for (auto& [k, v] : t.items()) emit(keyText(k, true), v);
    } else if (t.is_array()) {
        // Array keys are printed from 1 and without quotes, which sets them apart from object keys
        // such as ["1"].
        for (size_t i = 0; i < t.size(); ++i) emit(keyText(std::to_string(i + 1), false), t[i]);
    }
}
} // namespace

void print_debug_table(const Json& t, int indent) {
    // Checked once here, so the recursion below needs no test of its own.
    if (!isDebug) return;
    dumpTable(t, indent);
}

void loadArmature(const std::string& base) { engine::ArmatureDataManager::getInstance().addArmatureFileInfo(base + ".ExportJson"); }

void loadArmatureCsb(const std::string& base) { engine::ArmatureDataManager::getInstance().addArmatureFileInfo(base + ".csb"); }

void loadArmatureFile(const std::string& png, const std::string& plist, const std::string& json) {
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(png + ".png", plist + ".plist", json + ".ExportJson");
}

void loadArmatureJson(const std::string& base) {
    // The sheet number 0 goes on the image and plist only: "hero" loads hero0.png, hero0.plist and
    // hero.ExportJson.
    engine::ArmatureDataManager::getInstance().addArmatureFileInfo(base + "0.png", base + "0.plist", base + ".ExportJson");
}
