#pragma once
// The booted client with the toast and the confirm dialog, and a few helpers
// for what stands on the running scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "support/TestGame.h"

namespace uikit_test {

// The log lines written while it stands, debug lines included.
class LogCapture {
public:
    LogCapture() : wasDebug_(engine::isDebugLogEnabled()) {
        engine::setDebugLogEnabled(true);
        engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        engine::setLogSink(nullptr);
        engine::setDebugLogEnabled(wasDebug_);
    }
    bool has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    bool wasDebug_;
};

class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<velmora::test::TestGame>(velmora::test::TestGameOptions{.startServer = false});
        engine::ui::clearLookupMisses();
        g_dialogtip = DialogTip::create();
    }
    void TearDown() override {
        // Every name the kit looks up is in its layouts.
        EXPECT_TRUE(engine::ui::lookupMisses().empty()) << engine::ui::lookupMisses().front().name;
        game.reset();
    }

    engine::Scene& scene() { return *game->runningScene(); }

    // A button on the running scene, under where toasts and dialogs stand, counting its clicks.
    engine::ui::ButtonPtr addButtonUnderneath(const std::string& name, int* clicks) {
        auto b = engine::ui::Button::create();
        b->setName(name);
        b->setContentSize({200, 200});
        b->setPosition(360, 600);
        b->addClickEventListener([clicks](engine::ui::Widget*) { ++*clicks; });
        scene().addChild(b, 1);
        return b;
    }

    std::unique_ptr<velmora::test::TestGame> game;
};

} // namespace uikit_test
