// Every screen the game registers, opened headless for a new player against the
// local server with its sample data: it must build, stay up, and neither log a
// line (a missing file, a bad row, an error) nor look up a widget its layout
// lacks.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ScreenSamples.h"
#include "engine/ui/LayoutReader.h"
#include "login/LoginFixture.h"

namespace screens_test {
namespace {

class AllScreensTest : public login_test::LoginTest {};

std::string describe(const std::vector<engine::ui::LookupMiss>& misses) {
    std::string text;
    for (const auto& m : misses)
        text += "\n  " + m.layoutFile + ": " + m.name + " " + m.problem;
    return text;
}

TEST_F(AllScreensTest, EveryRegisteredScreenHasASample) {
    std::set<int> sampled;
    for (const auto& s : screenSamples())
        EXPECT_TRUE(sampled.insert(s.sceneId).second) << "two samples for scene " << getSceneIdName(s.sceneId);
    for (int id : registeredScreenIds())
        EXPECT_TRUE(sampled.count(id)) << getSceneIdName(id) << " is registered but has no sample in ScreenSamples.cpp";
    for (int id : sampled) {
        auto ids = registeredScreenIds();
        EXPECT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end())
            << "a sample for " << getSceneIdName(id) << ", which registers no screen";
    }
}

TEST_F(AllScreensTest, EveryScreenOpensWithoutALogLineOrAMissingWidget) {
    registerAndEnter("shown01", "pass01");
    for (const auto& sample : screenSamples()) {
        SCOPED_TRACE(std::string(getSceneIdName(sample.sceneId)));
        // Back home first, so each screen is entered as a player would from the hub.
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game->frames(2);
        settle();

        std::vector<std::string> lines;
        engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
        engine::ui::clearLookupMisses();
        if (sample.pushed)
            GameGlobal::getInstance().setPushScene(sample.sceneId, sample.data());
        else
            GameGlobal::getInstance().setCurrentScene(sample.sceneId, sample.data());
        game->frames(30);
        settle();
        game->frames(30);
        engine::setLogSink(nullptr);

        EXPECT_EQ(sceneId(), sample.sceneId);
        EXPECT_THAT(lines, ::testing::IsEmpty());
        auto misses = engine::ui::lookupMisses();
        EXPECT_TRUE(misses.empty()) << describe(misses);
        EXPECT_THAT(toasts(), ::testing::IsEmpty());
    }
}

} // namespace
} // namespace screens_test
