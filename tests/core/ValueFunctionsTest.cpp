/*
 * Pins down the results of small value helpers (JSON fields, rounding, time texts, percentages,
 * experience, chance) and the file names that the armature loaders ask for. Many tests just
 * compare a return value. The others work through process-wide state: a fake clock steers the
 * chance draw, and a log sink collects the lines by which loads and table dumps are judged. Those
 * tests reset the clock, sink, paths or debug flag when done, because later tests share them.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "util/ValueFunctions.h"

TEST(ValueFunctions, InitJsonDataTakesTheValueOrTheDefault) {
    Json row = Json::parse(R"({"n":0,"b":false,"s":"x","nil":null,"f":2.0,"frac":2.5,"big":99999999999,
                               "neg":-3,"text":"12","arr":[1]})");
    // A stored 0 or false counts as a value and beats the default; null and a missing key do not.
    EXPECT_EQ(initJsonField(row, "n", 5), 0);
    EXPECT_EQ(initJsonField(row, "b", true), false);
    EXPECT_EQ(initJsonField(row, "nil", 5), 5);
    EXPECT_EQ(initJsonField(row, "missing", 5), 5);
    EXPECT_EQ(initJsonField(row, "s", "d"), "x");
    EXPECT_EQ(initJsonField(row, "n", "d"), "d");         // wrong type
    EXPECT_EQ(initJsonField(row, "text", 7), 7);          // digits are text, not a number
    EXPECT_EQ(initJsonField(row, "f", 0), 2);             // an integral float is a whole number
    EXPECT_EQ(initJsonField(row, "frac", 0), 0);          // a fraction is not
    EXPECT_EQ(initJsonField(row, "big", 1), 1);           // out of int range: never wrapped
    // The result type sets the range. The default 1 alone would make it int, so long long is named
    // to let the big number through.
    EXPECT_EQ(initJsonField<long long>(row, "big", 1), 99999999999LL);
    // Converted blindly, -3 would become a huge unsigned number; the default comes back instead.
    EXPECT_EQ(initJsonField<unsigned>(row, "neg", 1u), 1u);
    EXPECT_DOUBLE_EQ(initJsonField(row, "frac", 0.0), 2.5);
    EXPECT_EQ(initJsonField(row, "arr", 0), 0);
    EXPECT_EQ(initJsonField(Json::array(), "n", 4), 4); // not an object
    // A null member and a missing one can't be told apart through isNil, while a stored false is
    // not nil.
    EXPECT_TRUE(isNil(jsonMember(row, "nil")));
    EXPECT_TRUE(isNil(jsonMember(row, "missing")));
    EXPECT_FALSE(isNil(jsonMember(row, "b")));
}

TEST(ValueFunctions, RoundingTimeTextsAndTrim) {
    // Halves go up, towards positive infinity, as floor(x + 0.5) does: -2.5 gives -2, while -2.6
    // gives floor(-2.1) = -3.
    EXPECT_EQ(mathGetRound(2.5), 3);
    EXPECT_EQ(mathGetRound(2.49), 2);
    EXPECT_EQ(mathGetRound(-2.5), -2);
    EXPECT_EQ(mathGetRound(-2.6), -3);

    // 3725 = 1 * 3600 + 2 * 60 + 5. The leading part has no padding; the parts after it have two
    // digits.
    auto hms = getTimeStringWithHoursMinuteSecond(3725);
    EXPECT_EQ(hms.hours + ":" + hms.minutes + ":" + hms.seconds, "1:02:05");
    hms = getTimeStringWithHoursMinuteSecond(59);
    EXPECT_EQ(hms.hours + ":" + hms.minutes + ":" + hms.seconds, "0:00:59");
    hms = getTimeStringWithHoursMinuteSecond(309);
    EXPECT_EQ(hms.hours + ":" + hms.minutes + ":" + hms.seconds, "0:05:09");
    auto ms = getTimeStringWithMinuteSecond(65);
    EXPECT_EQ(ms.first, "1");
    EXPECT_EQ(ms.second, "05");

    EXPECT_EQ(trimAll(std::string("  a b  ")), "ab");
    EXPECT_EQ(trimAll(std::string("a\tb")), "a\tb"); // only spaces go
    EXPECT_EQ(trimAll(std::nullopt), std::nullopt);
}

TEST(ValueFunctions, ProgressBarPercentIsCapped) {
    struct Bar {
        // Starts at a value no percentage takes, so a call that never reached setPercent would
        // show.
        float p = -1;
        void setPercent(float v) { p = v; }
    } bar;
    setProgressbarPercent(bar, 150, 100);
    EXPECT_FLOAT_EQ(bar.p, 100);
    // 25 of 200 is 12.5 percent: the fraction is kept.
    setProgressbarPercent(bar, 25, 200);
    EXPECT_FLOAT_EQ(bar.p, 12.5f);
}

TEST(ValueFunctions, ExperienceTotalAddsEarlierLevelRowsInOrder) {
    std::vector<Json> rows = {Json{{"exp", 10}}, Json{{"exp", 20}}, Json{{"exp", 40}}};
    EXPECT_EQ(getCurrentExpAndLevelConvertToTotalExp(rows, 5, 1), 5);
    // Level 3 has levels 1 and 2 behind it: 10 + 20 + 5 = 35. At level 1 no row is added.
    EXPECT_EQ(getCurrentExpAndLevelConvertToTotalExp(rows, 5, 3), 35);
    EXPECT_EQ(getCurrentExpAndLevelConvertToTotalExp(rows, 5, 9), 75); // past the table: what there is
}

TEST(ValueFunctions, RandomChanceRepeatsWithinOneSecond) {
    auto fake = std::make_shared<engine::FakeClock>(1'800'000'000.0);
    engine::installClock(fake);
    EXPECT_TRUE(isRandomInRange(1.0));
    for (double p : {0.1, 0.5, 0.9}) {
        bool first = isRandomInRange(p);
        fake->advance(0.4); // the same whole second
        EXPECT_EQ(isRandomInRange(p), first) << p;
        // Back to the whole second for the next chance. Left to add up, the third advance would go
        // from 0.8 to 1.2 and cross into another second.
        fake->set(1'800'000'000.0);
    }
    // Across seconds the draw changes; over many seconds both answers occur.
    int yes = 0;
    for (int s = 0; s < 200; ++s) {
        fake->set(1'800'000'000.0 + s);
        yes += isRandomInRange(0.5);
    }
    // About 100 of 200 are expected; the wide bounds only rule out a draw that is stuck or badly
    // skewed.
    EXPECT_GT(yes, 50);
    EXPECT_LT(yes, 150);
    engine::installClock(nullptr);
}

namespace {
// What the armature data was asked to read: the names its log lines quote.
struct ArmatureLoads {
    ArmatureLoads() {
        // The sink keeps this pointer, so the object must stay where it is until its destructor
        // takes the sink off.
        engine::setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~ArmatureLoads() { engine::setLogSink(nullptr); }
    bool asked(const std::string& file) const {
        // With the quotes on both sides, only the whole file name matches, not a longer path that
        // contains it.
        for (auto& l : lines)
            if (l.find("'" + file + "'") != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};
} // namespace

TEST(ArmatureLoaders, EachFormNamesItsFilesByItsSuffixes) {
    auto& fu = engine::FileUtils::getInstance();
    auto saved = fu.getSearchPaths();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths({});
    auto& data = engine::ArmatureDataManager::getInstance();
    const std::string cover = "tests/fixtures/anim/loader_probe";
    {
        // Scoped to its block, so each form starts with no lines from the one before.
        ArmatureLoads loads;
        loadArmatureJson(cover); // one sprite sheet: "0" before the image and list suffixes
        EXPECT_TRUE(loads.asked(cover + "0.png"));
        EXPECT_TRUE(loads.asked(cover + "0.plist"));
        EXPECT_NE(data.getAnimationData("loader_probe"), nullptr);
    }
    // The manager outlives the block. Without the removal, the next lookup could succeed on data
    // left from this load.
    data.removeArmatureFileInfo(cover + ".ExportJson");
    {
        ArmatureLoads loads;
        loadArmatureFile("sheets/probe_img", "sheets/probe_frames", cover);
        EXPECT_TRUE(loads.asked("sheets/probe_img.png"));
        EXPECT_TRUE(loads.asked("sheets/probe_frames.plist"));
        EXPECT_NE(data.getAnimationData("loader_probe"), nullptr);
    }
    data.removeArmatureFileInfo(cover + ".ExportJson");
    {
        ArmatureLoads loads;
        loadArmature(cover); // the description alone
        // Must come before the csb load, which logs into the same list.
        EXPECT_TRUE(loads.lines.empty());
        EXPECT_NE(data.getAnimationData("loader_probe"), nullptr);
        loadArmatureCsb("tests/fixtures/anim/change_weapon");
        EXPECT_TRUE(loads.asked("tests/fixtures/anim/change_weapon.csb"));
    }
    data.removeArmatureFileInfo(cover + ".ExportJson");
    fu.setRootDir("");
    fu.setSearchPaths(saved);
}

TEST(ValueFunctions, DebugTableDumpPrintsOnlyInDebug) {
    std::vector<std::string> lines;
    engine::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    Json t = Json::parse(R"({"name": "x", "n": 3, "list": [true, "y"]})");
    print_debug_table(t);
    EXPECT_TRUE(lines.empty());
    isDebug = true;
    // The second argument is the starting depth, at four spaces a level. Members come out in the
    // order written, and list entries are numbered from 1.
    print_debug_table(t, 1);
    isDebug = false;
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"    [\"name\"] = \"x\",", "    [\"n\"] = 3,", "    [\"list\"] = {",
                                               "        [1] = true,", "        [2] = \"y\",", "    },"}));
}
