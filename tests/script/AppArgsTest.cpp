// The command line of the executable.
#include <gtest/gtest.h>

#include "engine/App.h"

using engine::parseAppArgs;

// Passes argument lists straight to parseAppArgs, without starting the app: a full set of flags,
// an empty list for the defaults, then lists that must yield no options and an exact error text.
TEST(AppArgs, FlagsAreReadAndBadOnesRefusedWithAReason) {
    std::string error;
    auto o = parseAppArgs({"--headless", "--frames", "3", "--fps", "30", "--script", "play.txt"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 3);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->script, "play.txt");

    // With no flags, frames is -1, a value the flag itself cannot give since it refuses negatives.
    auto d = parseAppArgs(std::vector<std::string>{}, &error);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->headless);
    EXPECT_EQ(d->frames, -1);
    EXPECT_EQ(d->fps, 60);

    // A missing value and a bad one differ in wording: only the latter is quoted, as with '3x',
    // whose leading digit is not enough.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--frames"}, "--frames needs a whole number >= 0"},
        {{"--frames", "3x"}, "--frames needs a whole number >= 0, not '3x'"},
        {{"--frames", "-2"}, "--frames needs a whole number >= 0, not '-2'"},
        {{"--fps", "0"}, "--fps needs a number in (0, 1000], not '0'"},
        {{"--fps", "fast"}, "--fps needs a number in (0, 1000], not 'fast'"},
        {{"--script"}, "--script needs a file"},
        {{"--window"}, "unknown argument '--window'"},
        {{"play.txt"}, "unknown argument 'play.txt'"},
    };
    for (auto& c : bad) {
        // Emptied so a message from the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(parseAppArgs(c.args, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
