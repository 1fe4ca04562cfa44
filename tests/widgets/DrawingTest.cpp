/*
 * Draws widgets into a RecordingRenderer and compares what was recorded: source and destination
 * rectangles, image paths, labels and the grey flag. Tests that need real images first write BMP
 * files of known size into the fixture's temporary directory, so expected rectangles follow from
 * simple arithmetic. Direct visits through drawn() need no frame, while the masked sprite is also
 * drawn through the scene and the back end. Image size caching and text measuring are checked here
 * too, without drawing.
 */
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"
#include "engine/MaskedSprite.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;

namespace {

class DrawingTest : public SceneTest {
protected:
    // Returns a fresh recorder for each call, so the image list starts empty and index 0 belongs
    // to this draw. The default transform leaves the recorded rectangles in the node's own space.
    static RecordingRenderer drawn(const NodePtr& n) {
        RecordingRenderer r;
        n->visit(r, Affine{}, 255, false);
        return r;
    }
    TempDir tmp;
};

struct Part {
    Rect src, dst;
};

TEST_F(DrawingTest, NineSliceDrawsNineParts) {
    writeBmp(tmp.path("box.bmp"), 30, 30);
    auto box = ImageView::create(tmp.path("box.bmp"));
    EXPECT_EQ(box->getContentSize(), Size(30, 30));
    box->setScale9Enabled(true);
    // The insets are the stretchable centre as x, y, width and height, not four border widths. In
    // a 30-pixel image the far cap is 30 - 10 - 10 = 10, so a box of 100 x 60 leaves 80 x 40 for
    // the centre.
    box->setCapInsets({10, 10, 10, 10});
    box->setContentSize({100, 60});
    auto r = drawn(box);
    // Image rows run top-down, node space bottom-up: the image's top row lands at the box's top.
    const std::vector<Part> want = {
        {{0, 0, 10, 10}, {0, 50, 10, 10}},  {{10, 0, 10, 10}, {10, 50, 80, 10}},  {{20, 0, 10, 10}, {90, 50, 10, 10}},
        {{0, 10, 10, 10}, {0, 10, 10, 40}}, {{10, 10, 10, 10}, {10, 10, 80, 40}}, {{20, 10, 10, 10}, {90, 10, 10, 40}},
        {{0, 20, 10, 10}, {0, 0, 10, 10}},  {{10, 20, 10, 10}, {10, 0, 80, 10}},  {{20, 20, 10, 10}, {90, 0, 10, 10}},
    };
    // Must stop the test on a mismatch, because the loop indexes the recorded images by the size
    // of the wanted list.
    ASSERT_EQ(r.images.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.images[i].src, want[i].src);
        EXPECT_EQ(r.images[i].dst, want[i].dst);
        EXPECT_EQ(r.images[i].path, tmp.path("box.bmp"));
    }

    // Too small for the caps: they shrink together, the stretched parts vanish.
    box->setContentSize({12, 12});
    r = drawn(box);
    ASSERT_EQ(r.images.size(), 4u);
    // Two caps of 10 need 20 but have 12, so each is scaled by 12 / 20 to 6. With nothing left
    // between them just the corners remain, which makes index 3 the bottom right one.
    EXPECT_EQ(r.images[0].dst, Rect(0, 6, 6, 6));
    EXPECT_EQ(r.images[3].dst, Rect(6, 0, 6, 6));

    // Without 9-slice the whole image stretches over the box.
    box->setScale9Enabled(false);
    r = drawn(box);
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.images[0].dst, Rect(0, 0, 12, 12));
}

TEST_F(DrawingTest, MissingImagesDrawAsPlaceholders) {
    auto box = ImageView::create("ui/none.png");
    EXPECT_EQ(box->getContentSize(), Size(Sprite::kPlaceholderSize, Sprite::kPlaceholderSize));
    box->setScale9Enabled(true);
    auto r = drawn(box);
    // Nine-slice is on, yet a missing image gives one part: an empty path marks the placeholder
    // and the label carries the requested name.
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.images[0].path, "");
    EXPECT_EQ(r.images[0].label, "ui/none.png");
}

TEST_F(DrawingTest, LoadingBarShowsItsPercentFromItsEdge) {
    writeBmp(tmp.path("bar.bmp"), 100, 10);
    auto bar = LoadingBar::create(tmp.path("bar.bmp"), 40);
    bar->setContentSize({200, 20});
    auto r = drawn(bar);
    ASSERT_EQ(r.images.size(), 1u);
    // 40 percent is taken of both widths: 40 of the image's 100 pixels and 80 of the bar's 200.
    // The picture is cut, not squeezed.
    EXPECT_EQ(r.images[0].src, Rect(0, 0, 40, 10));
    EXPECT_EQ(r.images[0].dst, Rect(0, 0, 80, 20));
    bar->setDirection(LoadingBar::Direction::Right);
    r = drawn(bar);
    // From the right edge both rectangles move by what is left over: 100 - 40 = 60 in the image,
    // 200 - 80 = 120 in the bar.
    EXPECT_EQ(r.images[0].src, Rect(60, 0, 40, 10));
    EXPECT_EQ(r.images[0].dst, Rect(120, 0, 80, 20));

    // Values outside 0 to 100 are clamped, and at 0 no image is sent at all rather than one of
    // zero width.
    bar->setPercent(150);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_TRUE(drawn(bar).images.empty());
}

TEST_F(DrawingTest, TextAtlasDrawsCellsFromTheStartChar) {
    writeBmp(tmp.path("digits.bmp"), 30, 30); // 3 x 2 cells of 10 x 15: '0'..'5'
    auto digits = TextAtlas::create("507", tmp.path("digits.bmp"), 10, 15, '0');
    EXPECT_EQ(digits->getContentSize(), Size(30, 15));
    auto r = drawn(digits);
    ASSERT_EQ(r.images.size(), 2u); // '7' is past the atlas: a gap
    // '5' is cell 5 of a grid three wide: column 2, row 1, hence (20, 15). The skipped '7' still
    // counts in the content width of 3 x 10.
    EXPECT_EQ(r.images[0].src, Rect(20, 15, 10, 15));
    EXPECT_EQ(r.images[0].dst, Rect(0, 0, 10, 15));
    EXPECT_EQ(r.images[1].src, Rect(0, 0, 10, 15));
    EXPECT_EQ(r.images[1].dst, Rect(10, 0, 10, 15));
    digits->setString("12345");
    EXPECT_EQ(digits->getContentSize(), Size(50, 15));
    EXPECT_EQ(digits->getString(), "12345");
}

TEST_F(DrawingTest, MaskedSpriteTakesTheMaskBoxAndIsRecorded) {
    writeBmp(tmp.path("hero.bmp"), 30, 30);
    writeBmp(tmp.path("mask.bmp"), 20, 20);
    auto picture = Sprite::create(tmp.path("hero.bmp"));
    auto mask = Sprite::create(tmp.path("mask.bmp"));
    picture->setAnchorPoint({0, 0});
    mask->setAnchorPoint({0, 0});
    picture->setPosition(-5, -5);
    MaskedSpritePtr cut = MaskedSprite::create(*picture, *mask);
    EXPECT_EQ(cut->getContentSize(), Size(20, 20));
    // The image box is relative to the mask's box, so the picture keeps its offset of -5 while the
    // content size comes from the mask.
    EXPECT_EQ(cut->getImageBox(), Rect(-5, -5, 30, 30));
    EXPECT_EQ(cut->getMaskFullPath(), tmp.path("mask.bmp"));

    scene->addChild(cut);
    // Reset so that the count covers the one frame below.
    backend->renderer().maskedCalls = 0;
    frame();
    EXPECT_EQ(backend->renderer().maskedCalls, 1u);

    // A back end without masking falls back to the plain image.
    RecordingRenderer r;
    cut->visit(r, Affine{}, 255, false);
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.images[0].dst, Rect(-5, -5, 30, 30));
}

TEST_F(DrawingTest, PurgingForgetsImageSizes) {
    writeBmp(tmp.path("swap.bmp"), 10, 10);
    EXPECT_EQ(imagePixelSize(tmp.path("swap.bmp")), Size(10, 10));
    writeBmp(tmp.path("swap.bmp"), 20, 5);
    // Rewriting the file does not refresh the cached size; the purge is what makes the next query
    // read it again.
    EXPECT_EQ(imagePixelSize(tmp.path("swap.bmp")), Size(10, 10)); // cached
    purgeCachedImages();
    EXPECT_EQ(imagePixelSize(tmp.path("swap.bmp")), Size(20, 5));
}

TEST_F(DrawingTest, DimmedWidgetsDrawGreyAndTextSizesFollowTheMetrics) {
    auto text = Text::create("ab中", "", 20);
    // Two ASCII glyphs at 10 plus one CJK glyph at 20 give 40.
    EXPECT_EQ(text->getContentSize(), Size(40, 20));
    text->setTextAreaSize({15, 100}); // a line per glyph
    // The widest glyph, 20, exceeds the area's 15, so the text size may be wider than the content
    // size, which is the area itself.
    EXPECT_EQ(text->getTextSize(), Size(20, 60));
    EXPECT_EQ(text->getContentSize(), Size(15, 100));
    text->setTextAreaSize({});
    EXPECT_EQ(text->getContentSize(), Size(40, 20));

    auto panel = Layout::create();
    panel->setContentSize({10, 10});
    panel->setBackGroundImage("ui/none.png");
    panel->setBright(false);
    auto r = drawn(panel);
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_TRUE(r.images[0].grey);
}

} // namespace
