// Figures drawn from their descriptors' pictures: bones posed by turn, scale,
// colour and opacity keys, and each picture drawn on its bone.
#include <gmock/gmock.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/SkeletonAnimation.h"

namespace {

using engine::Json;

// What the figure asked the renderer to draw.
struct ImageCall {
    std::string label;
    engine::Vec2 at;     // where the picture's anchor point lands
    engine::Vec2 xAxis;  // where one unit along its x axis goes, relative to `at`
    engine::Color4B tint;
    engine::Size size;
};

struct Recorder : engine::NullRenderer {
    void drawImage(const engine::Affine& t, const std::string& path, const engine::Rect&, const engine::Rect& dst,
                   engine::Color4B tint, bool, const std::string& label) override {
        ++calls;
        const engine::Vec2 anchor{dst.minX() + dst.size.width / 2, dst.minY() + dst.size.height / 2};
        const engine::Vec2 at = t.apply(anchor);
        const engine::Vec2 x = t.apply({anchor.x + 1, anchor.y}) - at;
        images.push_back({label, at, x, tint, dst.size});
        paths.push_back(path);
    }
    void drawText(const engine::Affine&, const std::string& utf8, const engine::TextStyle&, const engine::Rect&,
                  float, bool) override {
        texts.push_back(utf8);
    }
    std::vector<ImageCall> images;
    std::vector<std::string> paths;
    std::vector<std::string> texts;
};

class AttachmentTest : public animtest::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // A 4 x 2 picture beside the descriptors the tests write.
        std::filesystem::copy_file(animtest::fixture("arm4x2.png"), dir_ / "arm.png");
        engine::purgeCachedImages();
    }

    // root -> arm (20 right of the root) -> hand (10 along the arm); the arm
    // carries a picture 10 along its own x axis, the root one at its origin.
    Json skeleton() const {
        return Json::parse(R"({
            "name": "probe",
            "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 20, "y": 0 },
                       { "name": "hand", "parent": "arm", "x": 10, "y": 0 } ],
            "boundingBox": { "x": -50, "y": 0, "w": 100, "h": 100 },
            "attachments": [ { "bone": "root", "image": "body.png" },
                             { "bone": "arm", "image": "arm.png", "x": 10 } ],
            "animations": {
                "swing": { "duration": 1,
                           "bones": { "root": [ { "time": 0, "rotation": 0 }, { "time": 1, "rotation": 90 } ],
                                      "arm": [ { "time": 0, "scaleX": 1, "color": [255, 255, 255] },
                                               { "time": 1, "scaleX": 3, "color": [255, 0, 0], "opacity": 0 } ] } }
            }
        })");
    }
};

// Where the hand and the arm's picture are at a moment of the swing: the root's
// turn carries its children round, the arm's stretch moves what it holds.
struct SwingCase {
    const char* label;
    int frames; // at 60 per second into "swing"
    engine::Vec2 hand;
    engine::Vec2 armPicture;
    engine::Vec2 armXAxis;
    uint8_t green; // of the arm picture's tint: white fades to red
};

void PrintTo(const SwingCase& c, std::ostream* os) {
    *os << c.label;
}

class Swing : public AttachmentTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(Swing, BonesTurnScaleAndTintTheirChildrenAndPictures) {
    const std::string file = writeFile("probe.skel.json", skeleton().dump());
    auto s = engine::SkeletonAnimation::createWithFile(file, "", 2); // the node's scale doubles everything
    ASSERT_FALSE(s->isEmpty());
    scene_->addChild(s);
    ASSERT_TRUE(s->setAnimation(0, "swing", false));
    if (GetParam().frames > 0) frames(GetParam().frames);
    const engine::Vec2 hand = s->getBonePosition("hand");
    EXPECT_NEAR(hand.x, GetParam().hand.x, 1e-2);
    EXPECT_NEAR(hand.y, GetParam().hand.y, 1e-2);

    Recorder r;
    s->visit(r, engine::Affine{}, 255, false);
    ASSERT_EQ(r.images.size(), GetParam().frames >= 60 ? 1u : 2u) << "a bone at opacity 0 draws nothing";
    EXPECT_EQ(r.images[0].label, "body.png");
    EXPECT_EQ(r.paths[0], "") << "a missing picture is drawn as missing, not skipped";
    if (r.images.size() < 2) return;
    const ImageCall& arm = r.images[1];
    EXPECT_EQ(arm.label, "arm.png");
    EXPECT_EQ(r.paths[1], (dir_ / "arm.png").string()) << "found beside the descriptor";
    EXPECT_EQ(arm.size, engine::Size(4, 2));
    EXPECT_NEAR(arm.at.x, GetParam().armPicture.x, 1e-2);
    EXPECT_NEAR(arm.at.y, GetParam().armPicture.y, 1e-2);
    EXPECT_NEAR(arm.xAxis.x, GetParam().armXAxis.x, 1e-2);
    EXPECT_NEAR(arm.xAxis.y, GetParam().armXAxis.y, 1e-2);
    EXPECT_NEAR(arm.tint.g, GetParam().green, 2);
    EXPECT_EQ(arm.tint.r, 255);
}

// Each frame of 1/60 s moves the play on: 30 frames pose 0.5 s; none leaves the setup pose.
INSTANTIATE_TEST_SUITE_P(Cases, Swing,
                         ::testing::Values(SwingCase{"setup", 0, {60, 0}, {60, 0}, {2, 0}, 255},
                                           // 45 degrees; the arm twice as long.
                                           SwingCase{"half", 30,
                                                     {40 * std::sqrt(0.5f) + 40 * std::sqrt(0.5f),
                                                      40 * std::sqrt(0.5f) + 40 * std::sqrt(0.5f)},
                                                     {80 * std::sqrt(0.5f), 80 * std::sqrt(0.5f)},
                                                     {4 * std::sqrt(0.5f), 4 * std::sqrt(0.5f)},
                                                     128},
                                           // A quarter turn: the arm points up, three times as long, gone.
                                           SwingCase{"end", 60, {0, 100}, {}, {}, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AttachmentTest, NodeColourAndOpacityMultiplyTheBones) {
    const std::string file = writeFile("probe.skel.json", skeleton().dump());
    auto s = engine::SkeletonAnimation::createWithFile(file, "");
    scene_->addChild(s);
    s->setColor({255, 0, 0}); // the hurt tint
    Recorder r;
    s->visit(r, engine::Affine{}, 128, false);
    ASSERT_EQ(r.images.size(), 2u);
    for (const auto& i : r.images) {
        EXPECT_EQ(i.tint.r, 255);
        EXPECT_EQ(i.tint.g, 0);
        EXPECT_EQ(i.tint.a, 128);
    }
}

TEST_F(AttachmentTest, ArmatureDisplaysFollowTheirBonesAndItsKeyedOpacity) {
    const Json d = Json::parse(R"({
        "name": "flash",
        "fps": 10,
        "boundingBox": { "x": -10, "y": -10, "w": 20, "h": 20 },
        "bones": { "root": { "x": 5 }, "ring": { "parent": "root", "y": 10, "scaleX": 2, "scaleY": 2 } },
        "displays": [ { "bone": "ring", "image": "arm.png", "rotation": 90 } ],
        "movements": { "burst": { "frames": 10,
                                  "bones": { "ring": [ { "frame": 0, "opacity": 255 }, { "frame": 10, "opacity": 0 } ] } } }
    })");
    const std::string file = writeFile("flash.arm.json", d.dump());
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance().addArmatureFileInfo(file));
    auto a = engine::Armature::create("flash");
    scene_->addChild(a);
    Recorder before;
    a->visit(before, engine::Affine{}, 255, false);
    ASSERT_EQ(before.images.size(), 1u);
    EXPECT_NEAR(before.images[0].at.x, 5, 1e-3);
    EXPECT_NEAR(before.images[0].at.y, 10, 1e-3);
    // Turned a quarter and doubled: its x axis points up, two units long.
    EXPECT_NEAR(before.images[0].xAxis.x, 0, 1e-3);
    EXPECT_NEAR(before.images[0].xAxis.y, 2, 1e-3);
    EXPECT_EQ(before.images[0].tint.a, 255);

    a->getAnimation().play("burst");
    frames(30); // half way
    Recorder half;
    a->visit(half, engine::Affine{}, 255, false);
    ASSERT_EQ(half.images.size(), 1u);
    EXPECT_NEAR(half.images[0].tint.a, 128, 2);
    EXPECT_NEAR(half.images[0].at.y, 10, 1e-3) << "a key without a place keeps the setup place";
    engine::ArmatureDataManager::getInstance().removeArmatureFileInfo(file);
}

TEST_F(AttachmentTest, AnImageAndFrameListBindTheListsFramesAndABindingWithAnotherImageReplacesIt) {
    // Two displays: one shows a frame of the sheet, the other a picture of its own.
    const Json d = Json::parse(R"({
        "name": "sheet_probe", "fps": 10, "boundingBox": { "x": -10, "y": -10, "w": 20, "h": 20 },
        "bones": { "face": {}, "frame": {} },
        "displays": [ { "bone": "face", "image": "face.png" }, { "bone": "frame", "image": "arm.png" } ],
        "movements": { "still": { "frames": 1 } }
    })");
    const std::string file = writeFile("sheet_probe.ExportJson", d.dump());
    writeFile("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>face.png</key><dict><key>frame</key><string>{{0,0},{4,2}}</string></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>x.png</string></dict></dict></plist>)");
    std::filesystem::copy_file(dir_ / "arm.png", dir_ / "first.png");
    std::filesystem::copy_file(dir_ / "arm.png", dir_ / "second.png");
    auto& manager = engine::ArmatureDataManager::getInstance();
    auto drawn = [&] {
        auto a = engine::Armature::create("sheet_probe");
        Recorder r;
        a->visit(r, engine::Affine{}, 255, false);
        return r.paths;
    };
    const struct {
        const char* image;
        const char* plist;
        const char* face; // the end of the path the frame's display draws
    } cases[] = {{"first.png", "sheet.plist", "first.png"},
                 {"second.png", "sheet.plist", "second.png"},
                 {"missing.png", "sheet.plist", "second.png"},
                 {"first.png", "missing.plist", "second.png"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(manager.addArmatureFileInfo((dir_ / c.image).string(), (dir_ / c.plist).string(), file));
        const auto paths = drawn();
        ASSERT_EQ(paths.size(), 2u) << c.image;
        EXPECT_THAT(paths[0], testing::EndsWith(c.face)) << c.image << " " << c.plist;
        EXPECT_THAT(paths[1], testing::EndsWith("arm.png")) << "a display outside the list keeps its picture";
    }
    manager.removeArmatureFileInfo(file);
}

TEST_F(AttachmentTest, FaultsOfPicturesAndChannelsAreReportedWithTheirPaths) {
    Json d = skeleton();
    d["attachments"].push_back(Json::parse(R"({"bone": "tail", "image": "t.png"})"));
    d["attachments"].push_back(Json::parse(R"({"bone": "arm", "image": "", "tint": 1})"));
    d["animations"]["swing"]["bones"]["arm"][0]["color"] = Json::parse("[255, 0]");
    d["animations"]["swing"]["bones"]["hand"] = Json::parse(R"([{"time": 0, "opacity": 300}])");
    const std::string file = writeFile("bad.skel.json", d.dump());
    EXPECT_THAT(engine::anim::validateDescriptorFile(file),
                ::testing::UnorderedElementsAre(
                    file + ": /animations/swing/bones/arm/0/color: must be [r, g, b] with whole numbers 0 .. 255",
                    file + ": /animations/swing/bones/hand/0/opacity: must lie within 0 .. 255",
                    file + ": /attachments/2/bone: no bone of this name is declared",
                    file + ": /attachments/3/tint: unknown key", file + ": /attachments/3/image: must not be empty"));
}

} // namespace
