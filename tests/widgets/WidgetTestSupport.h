#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/ui/UI.h"

namespace widgets_test {

// Every property a layout can set, per kind, with the children (or items,
// pages, container content) in order: two trees with equal dumps are equal
// for the game.
engine::Json dumpTree(const engine::ui::Widget& w);

// Keeps the image and text calls of a frame. Masked images take the
// renderer's default path (drawn unmasked), as on a back end that cannot mask.
class RecordingRenderer : public engine::Renderer {
public:
    void drawRect(const engine::Affine&, const engine::Rect&, engine::Color4B) override {}
    void drawRectOutline(const engine::Affine&, const engine::Rect&, engine::Color4B) override {}
    void drawPolygon(const engine::Affine&, const std::vector<engine::Vec2>&, engine::Color4B) override {}
    void drawLine(const engine::Affine&, engine::Vec2, engine::Vec2, engine::Color4B) override {}
    void pushClip(const engine::Affine&, const engine::Rect&) override {}
    void popClip() override {}

    struct ImageCall {
        std::string path;
        engine::Rect src, dst;
        bool grey;
        std::string label;
    };
    std::vector<ImageCall> images;
    std::vector<std::string> texts;
    void drawImage(const engine::Affine&, const std::string& fullPath, const engine::Rect& src, const engine::Rect& dst,
                   engine::Color4B, bool grey, const std::string& label) override {
        images.push_back({fullPath, src, dst, grey, label});
    }
    void drawText(const engine::Affine&, const std::string& utf8, const engine::TextStyle&, const engine::Rect&, float,
                  bool) override {
        texts.push_back(utf8);
    }
};

// Writes a w x h 24-bit BMP (SDL_image reads it like any image).
void writeBmp(const std::string& path, int w, int h);

// A temp directory of its own for the test, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

std::string fixturePath(const std::string& name);
std::string readFile(const std::string& path);

// A running scene on a headless back end, touches injected frame by frame.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void frame(int n = 1);
    void press(engine::Vec2 p);
    void move(engine::Vec2 p);
    void release(engine::Vec2 p);
    void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }
    std::shared_ptr<engine::HeadlessBackend> backend;
    engine::ScenePtr scene;
};

} // namespace widgets_test
