/*
 * Shared base for the animation tests: setup resets the Director singleton, runs a new scene and
 * captures log lines, frames() steps the main loop, and teardown undoes it all. Listeners stamp
 * their reports with the frame counter, so a test can expect an event on an exact frame.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace animtest {

inline std::string fixture(const std::string& name) {
    return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/anim/" + name;
}

// What a listener reported and on which frame (1 = the first mainLoop).
struct Report {
    int frame = 0;
    std::string what;
    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << "{" << r.frame << ", " << r.what << "}";
}

// A running scene, a frame counter, captured log lines and a scratch folder
// for descriptors written by the test.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
        engine::setLogSink([this](std::string_view line) { logs_.emplace_back(line); });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their names, as in Frames/ArmatureTimingTable, which
        // would turn one folder name into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("velmora-anim-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        scene_.reset();
        // The sink holds a pointer to this test object, so it must be gone before the object is.
        engine::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a callback fired inside the first mainLoop reads 1, not
            // 0.
            ++frame_;
            engine::Director::getInstance().mainLoop(dt);
        }
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logs_;
    std::vector<Report> reports_;
    engine::ScenePtr scene_;
    std::filesystem::path dir_;
    int frame_ = 0;
};

} // namespace animtest
