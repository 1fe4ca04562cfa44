// The window back end under a virtual X display: what reaches the screen, and
// what the mouse and keys turn into.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>

#include "VirtualDisplay.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FixtureScene.h"
#include "engine/Label.h"
#include "engine/ScriptRunner.h"
#include "engine/SdlBackend.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "game/BattleFlags.h"
#include "support/DuelStage.h"
#include "GameGlobal.h"
#include "LoadGameData.h"
#include "LoadingFight.h"
#include "engine/ClippingPolygonNode.h"
#include "layer/BattleGround.h"
#include "load/LoadLoginData.h"
#include "platform/NativeUtil.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Pixels in rows from the top, three bytes each and no padding. For a picture 900 wide, (5, 450)
// starts at byte (450 * 900 + 5) * 3 = 1215015. Nothing checks the range, so callers must stay
// inside w and h.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    Color3B at(int x, int y) const {
        size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture loadPng(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    // A picture that cannot be loaded comes back with zero size and no pixels, which is why tests
    // check the width before they read a pixel.
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(size_t(p.w) * size_t(p.h) * 3);
    // Copied row by row because a surface's pitch may be larger than three bytes per pixel, while
    // the picture's rows are packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(p.rgb.data() + size_t(y) * size_t(p.w) * 3, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(p.w) * 3);
    SDL_FreeSurface(s);
    return p;
}

// The tolerance holds for each channel separately and includes its limit: with 4, a red of 255
// matches 251 but not 250.
bool near(Color3B a, Color3B b, int tol = 4) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Color3B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

int brightness(Color3B c) {
    return (c.r + c.g + c.b) / 3;
}

// A 12 x 4 image of three columns: red, white, blue.
std::string writeStripImage() {
    std::string path = (fs::path(testing::TempDir()) / "window-strip.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // The colours are mapped through the surface's own format, because SDL_FillRect takes raw
    // pixel values.
    const uint32_t cols[3] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 255, 255, 255, 255),
                              SDL_MapRGBA(s->format, 0, 0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        SDL_Rect r{i * 4, 0, 4, 4};
        SDL_FillRect(s, &r, cols[i]);
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// SDL opens the X11, GL and D-Bus libraries itself and closes them when video
// stops. Held open here for the whole process, their addresses keep their names,
// so that LeakSanitizer can tell (and tests/lsan.supp can pass over) what those
// libraries keep to the end of the process.
void keepSystemLibrariesLoaded() {
    // Results are ignored: a library this machine lacks simply fails to open. RTLD_NODELETE keeps
    // the others mapped even after SDL closes its own handles.
    for (const char* lib :
         {"libX11.so.6", "libX11-xcb.so.1", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXfixes.so.3",
          "libXrandr.so.2", "libXss.so.1", "libxkbcommon.so.0", "libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0",
          "libudev.so.1", "libdbus-1.so.3", "libwayland-client.so.0", "libwayland-cursor.so.0", "libwayland-egl.so.1",
          "libdecor-0.so.0"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    // Mesa's software GL driver, loaded by path.
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"})
        dlopen((std::string(dir) + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
}

// A plain node that asks for its children to be cut to its content size.
class ClipNode : public Node {
public:
    bool clipsChildren() const override { return true; }
};

} // namespace

class WindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite opens a window, so the libraries are already
    // held when SDL loads and closes them.
    static void SetUpTestSuite() { keepSystemLibrariesLoaded(); }
    void SetUp() override {
        // One display for the whole process, however many tests it runs.
        const VirtualDisplay& display = VirtualDisplay::shared();
        // A machine without Xvfb skips these tests, but an Xvfb that was found and did not start
        // makes them fail.
        if (display.result() == VirtualDisplay::Result::NoXvfb) GTEST_SKIP() << display.why();
        ASSERT_EQ(display.result(), VirtualDisplay::Result::Ready) << display.why();
        // The director outlives each test, so it is reset both here and in TearDown; a scene or
        // backend of one test must not reach the next.
        Director::getInstance().reset();
    }
    void TearDown() override { Director::getInstance().reset(); }

    // A square window, so that the portrait design is letterboxed left and right.
    std::shared_ptr<SdlBackend> open(bool software = true, size_t textCache = 256, std::string defaultFont = "",
                                     Size window = {900, 900}) {
        // The design is 720 x 1280, so the default 900 x 900 window shows it at 900 / 1280 =
        // 0.703125, with a bar of 196.875 pixels on either side. A 540 x 960 window has the
        // design's own proportions, scale 0.75 and no bars.
        SdlBackendOptions o;
        o.defaultFont = std::move(defaultFont);
        o.windowSize = window;
        o.softwareRenderer = software;
        o.textCacheCapacity = textCache;
        std::string reason;
        auto b = SdlBackend::create(o, &reason);
        EXPECT_TRUE(b) << reason;
        // A failed creation is recorded but does not stop the test, so each caller asserts on the
        // result before using it.
        if (b) Director::getInstance().setBackend(b);
        return b;
    }

    // The name becomes part of the file name, so two shots with the same name overwrite each
    // other. The PNG is read back, so the checks see what was saved.
    Picture shoot(SdlBackend& b, const std::string& name) {
        std::string path = std::string(VELMORA_BINARY_DIR) + "/window-" + name + ".png";
        std::string error;
        EXPECT_TRUE(b.screenshot(path, &error)) << error;
        return loadPng(path);
    }

    static Color3B atDesign(const Picture& p, Vec2 design) {
        // Design y runs upwards and picture y downwards; the transform handles both the flip and
        // the bars. In the 900 x 900 window (60, 400) becomes x 239, y 618.
        Vec2 f = Director::getInstance().designToFrameTransform().apply(design);
        return p.at(int(f.x), int(f.y));
    }

    // Pixels of a design rectangle brighter than the cleared design area.
    static int brightPixels(const Picture& p, Rect design, bool outside = false) {
        Affine t = Director::getInstance().designToFrameTransform();
        // The flip in y means the design's top left corner, minX and maxY, gives the smallest x
        // and y in the picture.
        Vec2 a = t.apply({design.minX(), design.maxY()}), b = t.apply({design.maxX(), design.minY()});
        int n = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                bool in = x >= int(a.x) && x <= int(b.x) && y >= int(a.y) && y <= int(b.y);
                // The comparison acts as a switch: with outside set, the pixels beyond the
                // rectangle are counted instead, including the bars. The cleared design area has a
                // brightness of 26, far below 120.
                if (in != outside && brightness(p.at(x, y)) > 120) ++n;
            }
        return n;
    }

};

TEST_F(WindowTest, FixtureSceneIsLetterboxedInASquareWindow) {
    auto b = open(/*software=*/false); // the renderer the game would pick
    ASSERT_TRUE(b);
    Director& d = Director::getInstance();
    EXPECT_EQ(b->frameSize(), Size(900, 900));
    d.runWithScene(createFixtureScene());
    d.mainLoop(1.0f / 60);
    d.mainLoop(1.0f / 60);
    Picture p = shoot(*b, "fixture");
    ASSERT_EQ(p.w, 900);
    ASSERT_EQ(p.h, 900);
    RecordProperty("renderer", b->rendererName());

    // 720 x 1280 shown whole in 900 x 900: 506 pixels wide, centred.
    Rect vp = d.getViewport();
    // 720 * 0.703125 = 506.25. Pixels 5 and 894 are equally far from the two edges and well inside
    // the bars.
    EXPECT_NEAR(vp.size.width, 506.25f, 0.01f);
    EXPECT_EQ(p.at(5, 450), Color3B::black());
    EXPECT_EQ(p.at(894, 450), Color3B::black());
    EXPECT_EQ(p.at(int(vp.minX()) - 2, 100), Color3B::black());
    // Inside: the fixture's background layer, away from its drawings.
    Color3B inside = atDesign(p, {60, 400});
    // Separates a drawn background from a black one, which would also be what an empty window
    // shows.
    EXPECT_NE(inside, p.at(5, 450));
    EXPECT_TRUE(near(inside, {34, 44, 70})) << str(inside);
    // The frame's outline runs 16 units in from the design edge.
    EXPECT_TRUE(near(atDesign(p, {16, 640}), {230, 200, 120}, 40)) << str(atDesign(p, {16, 640}));
    // The heading and the start line are text: bright pixels where they stand.
    EXPECT_GT(brightPixels(p, {260, 1180, 200, 60}), 50);
    EXPECT_GT(brightPixels(p, {140, 290, 440, 60}), 200);
}

TEST_F(WindowTest, ImagesFollowTheirTransformSourceRectTintAndGrey) {
    auto b = open();
    ASSERT_TRUE(b);
    std::string strip = writeStripImage();
    auto scene = Scene::create();
    // Sprites are placed by their centre. At (200, 1100) and scale 20 the 12 x 4 strip covers x
    // 80..320, so the columns have their centres at 120, 200 and 280, where the cases below
    // sample.
    auto add = [&](Vec2 pos, float scale) {
        auto s = Sprite::create(strip);
        // Without this check a strip that failed to load would surface merely as wrong colours
        // later.
        EXPECT_FALSE(s->isPlaceholder());
        s->setPosition(pos);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    };
    add({200, 1100}, 20);                               // 240 x 80: red | white | blue
    // One 4 x 4 column at scale 20 covers x 520..600. The sample at 528, near its left edge, would
    // show white if the neighbouring column leaked in.
    add({560, 1100}, 20)->setTextureRect({8, 0, 4, 4}); // the blue column alone
    // Grey weighs the channels differently: red is expected at 76 and blue at 28, where a plain
    // average would give 85 for both.
    add({200, 950}, 20)->setGrey(true);                 // grey copy
    // The tint multiplies each channel, so white turns green and blue, having no green in it,
    // turns black.
    add({560, 950}, 10)->setColor({0, 255, 0});         // tinted green
    // The 240 long side now runs from y 580 to 820 and x covers just 160..240, so the sample at
    // (120, 700), inside the unrotated extent, must show the clear colour.
    add({200, 700}, 20)->setRotation(90);               // quarter turn clockwise: red on top
    add({200, 450}, 20)->setFlippedX(true);             // mirrored: blue on the left
    // At scale 10 the blue column's centre is 40 units from the middle. Turned 30 degrees
    // clockwise it lies 34.6 to the right and 20 down, which the last case works out.
    add({560, 450}, 10)->setRotation(30);               // not axis-aligned
    // A path that does not exist still gives a sprite to place and scale; its sample is taken away
    // from the centre to miss the label.
    auto missing = Sprite::create("no/such/image.png");
    missing->setPosition(560, 700);
    missing->setScale(2);
    scene->addChild(missing);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "images");

    const Color3B red{255, 0, 0}, white{255, 255, 255}, blue{0, 0, 255};
    struct Case {
        const char* what;
        Vec2 at;
        Color3B expected;
    } cases[] = {
        {"whole, left column", {120, 1100}, red},
        {"whole, middle column", {200, 1100}, white},
        {"whole, right column", {280, 1100}, blue},
        {"source rect, centre", {560, 1100}, blue},
        {"source rect, near its left edge", {528, 1100}, blue},
        {"grey red", {120, 950}, {76, 76, 76}},
        {"grey white", {200, 950}, white},
        {"grey blue", {280, 950}, {28, 28, 28}},
        {"tinted white", {560, 950}, {0, 255, 0}},
        {"tinted blue", {600, 950}, {0, 0, 0}},
        {"rotated, top", {200, 780}, red},
        {"rotated, bottom", {200, 620}, blue},
        {"rotated, beside the old extent", {120, 700}, {22, 24, 32}},
        {"placeholder, off its label", {510, 650}, {150, 96, 168}},
        {"mirrored, left", {120, 450}, blue},
        {"mirrored, right", {280, 450}, red},
        {"turned 30 degrees, centre", {560, 450}, white},
        {"turned 30 degrees, along its x axis", {560 + 40 * 0.866f, 450 - 40 * 0.5f}, blue},
    };
    // A mismatch does not end the loop, so one run reports all wrong samples. The tolerance of 6
    // leaves room for rounding in tint and grey.
    for (auto& c : cases) {
        Color3B got = atDesign(p, c.at);
        EXPECT_TRUE(near(got, c.expected, 6)) << c.what << ": got " << str(got) << ", want " << str(c.expected);
    }
}

TEST_F(WindowTest, ClipsNestByIntersectionAndNothingReachesTheLetterbox) {
    auto b = open();
    ASSERT_TRUE(b);
    auto scene = Scene::create();
    // Far wider than the design: must stop at the design edge.
    auto wide = LayerColor::create({0, 90, 0, 255}, {3000, 300});
    // The layer covers x -1000..2000, while the design is 0..720 wide.
    wide->setPosition(-1000, 100);
    scene->addChild(wide);

    auto outer = std::make_shared<ClipNode>();
    outer->setPosition(500, 640);
    outer->setContentSize({120, 120}); // 500..620 x 640..760
    auto magenta = LayerColor::create({200, 0, 200, 255}, {300, 300});
    // The layer covers 410..710 x 550..850 and so overhangs the outer clip on all four sides. A
    // sample at (450, 700) would be magenta if the clip were ignored.
    magenta->setPosition(-90, -90);
    outer->addChild(magenta);
    auto inner = std::make_shared<ClipNode>();
    inner->setPosition(60, 60); // 560..680 x 700..820, cut to 560..620 x 700..760
    inner->setContentSize({120, 120});
    inner->addChild(LayerColor::create({250, 230, 0, 255}, {120, 120}));
    outer->addChild(inner);
    scene->addChild(outer);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "clips");

    // The clear colour is what the design area shows where nothing is drawn, unlike the bars,
    // which are black.
    const Color3B clear{22, 24, 32}, magentaC{200, 0, 200}, yellow{250, 230, 0};
    EXPECT_TRUE(near(atDesign(p, {520, 660}), magentaC)) << str(atDesign(p, {520, 660}));
    EXPECT_TRUE(near(atDesign(p, {450, 700}), clear)) << "outside the outer clip: " << str(atDesign(p, {450, 700}));
    EXPECT_TRUE(near(atDesign(p, {590, 730}), yellow)) << str(atDesign(p, {590, 730}));
    // The point is inside the inner clip's own rectangle but above and to the right of the outer
    // one. It would be yellow if the inner clip replaced the outer instead of being cut by it.
    EXPECT_TRUE(near(atDesign(p, {650, 790}), clear))
        << "inner clip beyond the outer: " << str(atDesign(p, {650, 790}));
    EXPECT_TRUE(near(atDesign(p, {360, 250}), {0, 90, 0}));
    // Picture column 5 corresponds to a design x of about -273, which the wide layer does cover;
    // black there shows that it was cut at the design's edge.
    Vec2 row = Director::getInstance().designToFrameTransform().apply({0, 250});
    EXPECT_EQ(p.at(5, int(row.y)), Color3B::black());
    EXPECT_EQ(p.at(894, int(row.y)), Color3B::black());
}

TEST_F(WindowTest, TextDrawsInsideItsMeasuredBoxWithAnyFontName) {
    auto b = open();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->hasFont());
    auto scene = Scene::create();
    // Wrapped at 300: the metrics' line breaks must be the drawing's, or glyphs spill out.
    auto para = Label::create("点击屏幕开始游戏，进入维尔莫拉的世界。Tap to begin the adventure of Velmora.", "", 32);
    // The width is fixed and the height of 0 is left to the wrapping, so the content height
    // checked below depends on the number of lines.
    para->setDimensions(300, 0);
    para->setAlignment(TextStyle::Align::Center);
    para->setPosition(360, 800);
    scene->addChild(para);
    auto fallback = Label::create("没有这个字体", "fonts/no-such-font.ttf", 40);
    fallback->setPosition(360, 300);
    scene->addChild(fallback);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "text");

    Size cs = para->getContentSize();
    EXPECT_EQ(cs.width, 300);
    EXPECT_GT(cs.height, 32 * 3) << "several lines";
    Rect box{360 - cs.width / 2, 800 - cs.height / 2, cs.width, cs.height};
    EXPECT_GT(brightPixels(p, box), 500);
    // Two units of slack, about 1.4 pixels, take up glyph edges and the rounding to whole pixels.
    Rect slack{box.minX() - 2, box.minY() - 2, box.size.width + 4, box.size.height + 4};
    Size fcs = fallback->getContentSize();
    Rect fbox{360 - fcs.width / 2 - 2, 300 - fcs.height / 2 - 2, fcs.width + 4, fcs.height + 4};
    // Six characters at size 40 are about 240 wide when measured with a real font, so 150 leaves a
    // wide margin.
    EXPECT_GT(fcs.width, 150) << "measured with the default font";
    EXPECT_GT(brightPixels(p, fbox), 200);
    // Nothing bright outside the two boxes.
    Picture masked = p;
    // Blacks out both text boxes in a copy, so that any bright pixel left in the design area is
    // text outside its measured box. The limits are clamped to the picture because these writes go
    // straight into its bytes.
    for (Rect r : {slack, fbox}) {
        Affine t = Director::getInstance().designToFrameTransform();
        Vec2 a = t.apply({r.minX(), r.maxY()}), c = t.apply({r.maxX(), r.minY()});
        for (int y = std::max(0, int(a.y)); y <= std::min(p.h - 1, int(c.y)); ++y)
            for (int x = std::max(0, int(a.x)); x <= std::min(p.w - 1, int(c.x)); ++x)
                std::memset(&masked.rgb[(size_t(y) * size_t(p.w) + size_t(x)) * 3], 0, 3);
    }
    EXPECT_EQ(brightPixels(masked, {0, 0, 720, 1280}), 0);
}

TEST_F(WindowTest, WithoutAnyFontTextIsBoxesWhereTheFixedMetricsPutIt) {
    // A font path that does not exist leaves the backend without a font, yet it must still be
    // created.
    auto b = open(true, 256, "/nonexistent/font.ttc");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->hasFont());
    auto scene = Scene::create();
    auto l = Label::create("无字体 ok", "", 40);
    l->setPosition(360, 640);
    scene->addChild(l);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "nofont");
    // Three wide characters, a space and two narrow ones.
    EXPECT_EQ(l->getContentSize(), Size(3 * 40 + 3 * 20, 40));
    Rect box{360 - 90, 640 - 20, 180, 40};
    EXPECT_GT(brightPixels(p, box), 100);
    // Counts bright pixels in the whole picture outside the box, so a stray one anywhere fails the
    // test.
    EXPECT_EQ(brightPixels(p, {box.minX() - 2, box.minY() - 2, box.size.width + 4, box.size.height + 4}, true), 0);
}

TEST_F(WindowTest, GlyphCacheStaysWithinItsCapacity) {
    auto b = open(true, 8);
    ASSERT_TRUE(b);
    auto scene = Scene::create();
    std::vector<LabelPtr> labels;
    // Thirty different texts compete for eight places, so the cache has to evict within a single
    // frame. The labels stand in rows of five: label 7 goes to (340, 250).
    for (int i = 0; i < 30; ++i) {
        auto l = Label::create("行 " + std::to_string(i), "", 20);
        l->setPosition(100 + float(i % 5) * 120, 100 + float(i / 5) * 150);
        scene->addChild(l);
        labels.push_back(l);
    }
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    EXPECT_EQ(b->textCacheSize(), 8u);
    // Evicted text is drawn again, not lost.
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "cache");
    // Looks at label 0, at (100, 100), which must still be on the screen although the texts do not
    // all fit in the cache.
    EXPECT_GT(brightPixels(p, {100 - 40, 100 - 15, 80, 30}), 10);
}

TEST_F(WindowTest, MouseIsOneTouchInDesignCoordinatesAndEscapeIsBack) {
    auto b = open();
    ASSERT_TRUE(b);
    auto scene = Scene::create();
    auto pad = Node::create();
    // Covers the whole design, so a touch anywhere inside it lands on this node.
    pad->setContentSize({720, 1280});
    pad->setTouchEnabled(true);
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    pad->setTouchHandler([&](Node*, TouchPhase ph, const Touch& t) {
        seen.emplace_back(ph, t.location);
        return true;
    });
    std::vector<KeyCode> keys;
    scene->setKeyReleasedHandler([&](KeyCode k) { keys.push_back(k); });
    scene->addChild(pad);
    Director& d = Director::getInstance();
    d.runWithScene(scene);
    d.mainLoop(1.0f / 60);

    // Builds an event the way SDL would post one. Motion and button events keep their coordinates
    // in different members of the union, so the type decides which are filled.
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    auto keyUp = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEMOTION, 300, 300); // button up: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 450, 450);
    mouse(SDL_MOUSEMOTION, 500, 300);
    mouse(SDL_MOUSEBUTTONUP, 500, 300);
    keyUp(SDLK_ESCAPE);
    keyUp(SDLK_AC_BACK);
    keyUp(SDLK_a);
    // All the queued events are handled in this one frame, in the order they were pushed.
    d.mainLoop(1.0f / 60);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[1].first, TouchPhase::Moved);
    EXPECT_EQ(seen[2].first, TouchPhase::Ended);
    // Window centre = design centre horizontally; 450 of 900 down = 640 up.
    EXPECT_NEAR(seen[0].second.x, 360, 0.5f);
    EXPECT_NEAR(seen[0].second.y, 640, 0.5f);
    // The expected point comes from the director's own conversion: (500 - 196.875) / 0.703125 is
    // about 431 across, and (900 - 300) / 0.703125 about 853 up.
    Vec2 moved = d.frameToDesign({500, 300});
    EXPECT_NEAR(seen[2].second.x, moved.x, 0.01f);
    EXPECT_NEAR(seen[2].second.y, moved.y, 0.01f);
    // Escape and the back key both arrive as Back; the letter is not reported at all.
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back}));

    EXPECT_FALSE(d.shouldQuit());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    d.mainLoop(1.0f / 60);
    EXPECT_TRUE(d.shouldQuit());
}

TEST_F(WindowTest, ScriptTapsAndScreenshotsThroughTheWindow) {
    auto b = open();
    ASSERT_TRUE(b);
    Director& d = Director::getInstance();
    std::string error;
    // Nothing has been drawn yet, so the screenshot must be refused with a reason rather than
    // write a blank picture.
    EXPECT_FALSE(b->screenshot((fs::path(testing::TempDir()) / "early.png").string(), &error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;

    d.runWithScene(createFixtureScene());
    std::string shot = (fs::path(testing::TempDir()) / "window-script.png").string();
    // Removes a picture left by an earlier run, which would otherwise be loaded below even if the
    // script wrote none.
    fs::remove(shot);
    ScriptRunner runner(d, 1.0f / 60);
    std::vector<std::string> out;
    // The output is collected so that a failed script can show its first line in the test's
    // message.
    runner.setOutput([&](std::string_view l) { out.emplace_back(l); });
    EXPECT_TRUE(runner.runText("frames 1\ntap start\nexpect-text status 已点击\nscreenshot " + shot + "\n"))
        << (out.empty() ? "" : out[0]);
    Picture p = loadPng(shot);
    EXPECT_EQ(p.w, 900);
    EXPECT_EQ(p.at(5, 450), Color3B::black());
}

// A 24 x 24 frame image: a light border 4 pixels wide around a dark centre, so
// that a 9-sliced panel keeps thin borders at any size.
std::string writeFrameImage() {
    std::string path = (fs::path(testing::TempDir()) / "window-frame.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
    // The whole surface takes the border colour first and the centre is painted over it, which
    // leaves 4 pixels of border on each side.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 220, 160, 255));
    SDL_Rect centre{4, 4, 16, 16};
    SDL_FillRect(s, &centre, SDL_MapRGBA(s->format, 60, 40, 90, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

TEST_F(WindowTest, LayoutWithNineSlicePanelListPagesAndChineseText) {
    auto b = open();
    ASSERT_TRUE(b);
    const std::string frame = writeFrameImage();
    // The raw string is interrupted to insert the image path. The path goes in unescaped, so it
    // must not contain a quote or a backslash.
    const std::string layout = R"({
      "type": "Layout", "name": "root", "size": [720, 1280], "backgroundColor": [20, 30, 50],
      "children": [
        { "type": "ImageView", "name": "panel", "image": ")" + frame + R"(", "scale9": true,
          "capInsets": [4, 4, 16, 16], "size": [600, 300], "position": [360, 1000] },
        { "type": "Text", "name": "title", "text": "九宫格面板与列表", "fontSize": 40, "position": [360, 1000],
          "textColor": [255, 240, 200] },
        { "type": "ListView", "name": "list", "size": [300, 420], "position": [40, 420], "direction": "vertical",
          "itemMargin": 10, "backgroundColor": [40, 60, 90],
          "children": [
            { "type": "Button", "name": "item", "size": [300, 90], "text": "第一项", "fontSize": 30 },
            { "type": "Button", "name": "item", "size": [300, 90], "text": "第二项", "fontSize": 30 },
            { "type": "Button", "name": "item", "size": [300, 90], "text": "第三项", "fontSize": 30 }
          ] },
        { "type": "PageView", "name": "pages", "size": [320, 420], "position": [370, 420],
          "children": [
            { "type": "Layout", "name": "page_1", "backgroundColor": [90, 50, 50],
              "children": [ { "type": "Text", "name": "p1", "text": "第一页", "fontSize": 36, "position": [160, 210] } ] },
            { "type": "Layout", "name": "page_2", "backgroundColor": [50, 90, 50] }
          ] }
      ] })";
    auto result = ui::LayoutReader::read(layout, ui::LayoutFormat::Text, "window-layout.json");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    auto scene = Scene::create();
    scene->addChild(result.root);
    Director& d = Director::getInstance();
    d.runWithScene(scene);
    d.mainLoop(1.0f / 60);
    d.mainLoop(1.0f / 60);
    Picture p = shoot(*b, "layout");
    ASSERT_EQ(p.w, 900);

    // The 9-slice keeps its 4-pixel border at the panel's edge and the dark centre inside.
    EXPECT_TRUE(near(atDesign(p, {62, 1000}), {240, 220, 160}, 12)) << str(atDesign(p, {62, 1000}));
    // The panel covers x 60..660 and y 850..1150. The sample above, at x 62, is 2 units in and so
    // on the 4-wide border; this one is 140 from the left and 50 from the top, in the centre.
    EXPECT_TRUE(near(atDesign(p, {200, 1100}), {60, 40, 90}, 12)) << str(atDesign(p, {200, 1100}));
    // The list's background and the first page's colour stand where the layout puts them.
    EXPECT_TRUE(near(atDesign(p, {60, 430}), {40, 60, 90}, 12)) << str(atDesign(p, {60, 430}));
    // The page view begins at (370, 420), so this sample is 10 units inside the first page's lower
    // left corner.
    EXPECT_TRUE(near(atDesign(p, {380, 430}), {90, 50, 50}, 12)) << str(atDesign(p, {380, 430}));
    // The Chinese title and the page's text are drawn.
    EXPECT_GT(brightPixels(p, {200, 980, 320, 40}), 50);
    // The text sits at (160, 210) in its page, which is (530, 630) in the design, the middle of
    // this rectangle.
    EXPECT_GT(brightPixels(p, {470, 610, 120, 40}), 20);
}

// The battle driver's scripted duel drawn by the window back end at its four moments: the
// pictures go to the build folder (window-duel-*.png) for a person to look at; the test asks
// only that the figures and the effects reach the screen, not what they look like.
TEST_F(WindowTest, ScriptedDuelIsDrawnAtAParryAGuardAHitAndAKill) {
    testsupport::DuelStage stage;
    auto b = open(/*software=*/true, 256, "", {540, 960});
    ASSERT_TRUE(b);
    // Started after the window is open, so the battle is set up with the window backend already
    // installed.
    stage.start();
    testsupport::BattleDriver& d = *stage.driver;
    ASSERT_TRUE(d.player && d.enemy);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            d.frame();
    };
    auto log = [&] {
        std::string s;
        for (const auto& e : d.events)
            s += e.what + "\n";
        return s;
    };
    frames(2);
    // The stage without its actors: what each moment's figures are told apart from.
    d.player->layer->setVisible(false);
    // The actors are hidden for a single frame and shown again after the shot, so the reference
    // picture holds the stage alone.
    d.enemy->layer->setVisible(false);
    frames(1);
    Picture empty = shoot(*b, "duel-stage");
    d.player->layer->setVisible(true);
    d.enemy->layer->setVisible(true);
    // Counts the pixels that differ from the empty stage by more than 24 in at least one channel,
    // so slight colour changes in the background are not taken for a figure. The limits are
    // clamped because a box may reach past the picture.
    auto changed = [&](const Picture& p, Rect design) {
        Affine t = Director::getInstance().designToFrameTransform();
        Vec2 a = t.apply({design.minX(), design.maxY()}), c = t.apply({design.maxX(), design.minY()});
        int n = 0;
        for (int y = std::max(0, int(a.y)); y < std::min(p.h, int(c.y)); ++y)
            for (int x = std::max(0, int(a.x)); x < std::min(p.w, int(c.x)); ++x)
                if (!near(p.at(x, y), empty.at(x, y), 24)) ++n;
        return n;
    };
    // At scale 0.75 the box covers about 195 x 195 pixels, some 38000, so the 800 asked for below
    // is roughly a fiftieth of it.
    const Rect heroBox{testsupport::DuelStage::kHeroX - 90, testsupport::DuelStage::kGroundY, 260, 260};
    const Rect monsterBox{testsupport::DuelStage::kMonsterX - 130, testsupport::DuelStage::kGroundY, 260, 260};
    auto moment = [&](const std::string& name) {
        Picture p = shoot(*b, "duel-" + name);
        EXPECT_GT(changed(p, heroBox), 800) << name << ": the hero is not drawn";
        EXPECT_GT(changed(p, monsterBox), 800) << name << ": the monster is not drawn";
        return p;
    };

    // The battle is advanced until a condition holds, with a limit on each wait, and not for a
    // fixed number of frames. An assertion ends the test at the first stage not reached, since the
    // later ones build on it.
    ASSERT_TRUE(d.runUntil([] { return g_battleFlags.g_enemy_play_other_action; }, 5)) << "never engaged";
    d.defendNextStrike(0.05);
    ASSERT_TRUE(d.runUntil([&] { return d.logged("parry"); }, 4)) << log();
    frames(6); // the critical flash opens
    moment("parry");
    // Waits for the defence energy to be full before the next defence is asked for.
    ASSERT_TRUE(d.runUntil([] { return g_battleFlags.isDefenseEnergyFull; }, 8)) << log();
    // The value 0.05 led to the parry above; with 0.3 the same call is expected to end in a guard.
    d.defendNextStrike(0.3);
    ASSERT_TRUE(d.runUntil([&] { return d.logged("guard"); }, 6)) << log();
    frames(3);
    moment("guard");
    // The search for the hit starts at the guard, so a hit logged earlier does not count. An index
    // below the number of events means that one was found.
    const size_t guardAt = d.find("guard");
    ASSERT_TRUE(d.runUntil([&] { return d.find("hit", guardAt) < d.events.size(); }, 6)) << log();
    frames(8); // the hurt sparks and the digits over the hero
    moment("hit");
    ASSERT_TRUE(d.runUntil(
        [&] {
            // Attack is pressed on every 21st frame, not continuously, until the log reports the
            // death.
            if (d.frameCount() % 21 == 0) d.press(testsupport::HeroPress::Kind::Attack);
            return d.logged("dies 1001");
        },
        15))
        << log();
    frames(20); // the monster falls
    Picture kill = shoot(*b, "duel-kill");
    // Just the hero is checked here, since the monster has fallen by now.
    EXPECT_GT(changed(kill, heroBox), 800) << "kill: the hero is not drawn";
}

TEST(WindowWithoutDisplay, CreateGivesNullAndAReason) {
    // This test does not use the fixture, so it has to hold the libraries open itself.
    keepSystemLibrariesLoaded();
    // Copied into a string before the variable is removed, because the pointer from getenv need
    // not stay valid after that.
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string reason;
    auto b = SdlBackend::create({}, &reason);
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(reason.empty());
    // Later tests in this process need the variable back: the shared display is started once and
    // does not set it again.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(WindowTest, APolygonClipShowsItsChildrenOnlyInsideTheSlant) {
    auto b = open();
    ASSERT_TRUE(b);
    auto scene = Scene::create();
    // A portrait frame with a slanted lower edge: 200 wide, 40 higher on the right.
    auto clip = ClippingPolygonNode::create({{0, 0}, {200, 40}, {200, 300}, {0, 300}});
    clip->setPosition(260, 500);
    // The layer is larger than the polygon both ways, so the polygon alone decides where red ends.
    clip->addChild(LayerColor::create({220, 40, 40, 255}, {400, 400}));
    scene->addChild(clip);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().mainLoop(1.0f / 60);
    Picture p = shoot(*b, "polygon-clip");
    const Color3B clear{22, 24, 32}, red{220, 40, 40};
    EXPECT_TRUE(near(atDesign(p, {360, 650}), red)) << str(atDesign(p, {360, 650}));
    // Relative to the clip this is (10, 10), where the slant is at 10 * 40 / 200 = 2, so the point
    // is inside. The next one is (190, 10) with the slant at 38, so it is outside at the same
    // height.
    EXPECT_TRUE(near(atDesign(p, {270, 510}), red)) << "above the slant at the left: " << str(atDesign(p, {270, 510}));
    EXPECT_TRUE(near(atDesign(p, {450, 510}), clear)) << "under the slant at the right: " << str(atDesign(p, {450, 510}));
    EXPECT_TRUE(near(atDesign(p, {470, 650}), clear)) << "right of the polygon: " << str(atDesign(p, {470, 650}));
}

TEST_F(WindowTest, TheBattleBackgroundAfterARunAndTheLoadingScreenOverIt) {
    // The game data is chosen before the scenes are loaded, and the globals are filled here
    // because the fixture does not do it.
    testsupport::useGameData();
    allScene = LoadGameData::getAllScenes();
    g_nativeutil = NativeUtil::create();
    auto b = open(/*software=*/true, 256, "", {540, 960});
    ASSERT_TRUE(b);
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    auto ground = BattleGround::create("battle_bg_1");
    // The foreground's higher order draws it over the background.
    scene->addChild(ground->getBgLayer(), 0);
    scene->addChild(ground->getFgLayer(), 10);
    bool arrived = false;
    ground->runToEnemy({[&] { arrived = true; }});
    // Stops as soon as the callback has fired, with a limit of 200 frames, about 3.3 seconds, so a
    // run that never arrives fails instead of hanging.
    for (int i = 0; i < 200 && !arrived; ++i) Director::getInstance().mainLoop(1.0f / 60);
    ASSERT_TRUE(arrived);
    // One more frame draws the final position before the picture is taken.
    Director::getInstance().mainLoop(1.0f / 60);
    Picture run = shoot(*b, "battle-background");
    // The near layer's ground reaches the screen's edges after the scroll: no gap where tiles end.
    for (float x : {5.0f, 360.0f, 715.0f})
        EXPECT_FALSE(near(atDesign(run, {x, 520}), {22, 24, 32}, 8)) << "x " << x;

    auto loading = LoadingFight::create();
    loading->init(scene.get());
    // The steps do nothing and serve to keep the loading busy: 80 frames are run below, fewer than
    // the 120 steps.
    FightLoadSteps steps(120, FightLoadStep{"wait", [] {}});
    loading->load(std::move(steps));
    for (int i = 0; i < 20; ++i) Director::getInstance().mainLoop(1.0f / 60);
    Picture cover = shoot(*b, "battle-loading");
    // The door still closes the middle; the tip sits on the black under the door's wings.
    EXPECT_FALSE(near(atDesign(cover, {360, 900}), atDesign(run, {360, 900}), 8));
    // Once the door has opened the loading animation turns on the black.
    for (int i = 0; i < 60; ++i) Director::getInstance().mainLoop(1.0f / 60);
    // From here the local name hides the fixture's open().
    Picture open = shoot(*b, "battle-loading-open");
    EXPECT_TRUE(near(atDesign(open, {100, 900}), Color3B::black(), 8)) << str(atDesign(open, {100, 900}));
    // Both are globals that would outlive this test, so they are put back for the tests that
    // follow.
    g_load_update_pause = false;
    g_nativeutil.reset();
}
