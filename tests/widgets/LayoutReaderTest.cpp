#include <gmock/gmock.h>

#include <cstring>
#include <fstream>

#include "WidgetTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class LayoutReaderTest : public SceneTest {};

TEST_F(LayoutReaderTest, FixturesReadTheSameFromTextAndBinary) {
    TempDir tmp;
    for (const char* name : {"toast.json", "login.json", "lists.json"}) {
        SCOPED_TRACE(name);
        std::string text = readFile(fixturePath(name));
        // The last argument just names the source in messages; the content comes from the string.
        auto fromText = LayoutReader::read(text, LayoutFormat::Text, name);
        // Checked first, because an erroneous layout would still give a root and the comparison
        // below would then be between empty trees.
        ASSERT_THAT(fromText.errors, ElementsAre());

        // Through files, so that the name picks the reader as the game's loader does.
        std::vector<uint8_t> cbor = LayoutReader::encodeBinary(Json::parse(text));
        // Five is the length of ".json", so "toast.json" becomes "toast.csb".
        std::string csb = tmp.path(std::string(name).substr(0, std::strlen(name) - 5) + ".csb");
        // The stream is a temporary: it is closed and flushed at the end of this statement, before
        // load() opens the file. Binary mode keeps the bytes from being translated as line ends.
        std::ofstream(csb, std::ios::binary)
            .write(reinterpret_cast<const char*>(cbor.data()), std::streamsize(cbor.size()));
        ASSERT_EQ(LayoutReader::formatForName(csb), LayoutFormat::Binary);
        WidgetPtr fromBinary = LayoutReader::load(csb);
        WidgetPtr fromTextFile = LayoutReader::load(fixturePath(name));

        // Compared as indented strings, so that a failure shows which line of the tree differs.
        EXPECT_EQ(dumpTree(*fromText.root).dump(1), dumpTree(*fromBinary).dump(1));
        EXPECT_EQ(dumpTree(*fromText.root), dumpTree(*fromTextFile));
    }
}

TEST_F(LayoutReaderTest, PropertiesLandOnTheirWidgets) {
    WidgetPtr root = LayoutReader::load(fixturePath("toast.json"));
    auto box = findWidget<ImageView>(root, "Image_1", "toast.json");
    EXPECT_TRUE(box->isScale9Enabled());
    EXPECT_EQ(box->getCapInsets(), Rect(12, 12, 8, 8));
    EXPECT_EQ(box->getContentSize(), Size(300, 120)); // the given size, not the image's
    auto label = findWidget<Text>(root, "Label_2", "toast.json");
    EXPECT_EQ(label->getString(), "体力不足\nsecond line");
    EXPECT_EQ(label->getLocalZOrder(), 2);
    EXPECT_TRUE(label->isOutlineEnabled());
    // The extra parentheses keep the preprocessor from splitting the braced colour at its commas
    // into several macro arguments.
    EXPECT_EQ(label->getOutlineColor(), (Color4B{40, 20, 0, 255}));
    // Sized by the text (fixed metrics: CJK a full font size, ASCII half), two lines.
    EXPECT_EQ(label->getContentSize(), Size(26 * 11 * 0.5f, 52));
    auto ok = findWidget<Button>(root, "sure_button", "toast.json");
    // Bright and enabled are separate properties: this button looks dimmed but still reports
    // itself enabled.
    EXPECT_FALSE(ok->isBright());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(ok->getString(), "确定");
    auto cancel = findWidget<Button>(root, "abrogate_button", "toast.json");
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FLOAT_EQ(cancel->getScaleX(), 0.8f);
    EXPECT_EQ(findWidget<Layout>(root, "Panel_14", "toast.json")->getTag(), 14);
    EXPECT_TRUE(lookupMisses().empty());
}

TEST_F(LayoutReaderTest, PercentPlacementFollowsTheParent) {
    WidgetPtr root = LayoutReader::load(fixturePath("login.json"));
    auto blank = findWidget(root, "blank", "login.json");
    EXPECT_EQ(blank->getPosition(), Vec2(360, 640));
    EXPECT_EQ(blank->getContentSize(), Size(720, 320));
    // Resizing the parent re-places the child at once, without another load. The position stays at
    // half of each side (400 x 800 gives 200, 400), and the size stays at the full width and a
    // quarter of the height (400, 200).
    root->setContentSize({400, 800});
    EXPECT_EQ(blank->getPosition(), Vec2(200, 400));
    EXPECT_EQ(blank->getContentSize(), Size(400, 200));
    // A percent-placed root takes its place from what it is added to.
    auto panel = Layout::create();
    panel->setSizePercent({0.5f, 0.5f});
    panel->setPositionPercent({0.25f, 0.25f});
    // The percentages are set while there is no parent and resolved on adding. Against a scene of
    // 720 x 1280, half gives 360 x 640 and a quarter gives 180, 320.
    scene->addChild(panel);
    EXPECT_EQ(panel->getContentSize(), Size(360, 640));
    EXPECT_EQ(panel->getPosition(), Vec2(180, 320));
}

// One faulty layout and the single message it must produce, in full.
struct BadLayout {
    const char* json;
    const char* message;
};
// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// BadLayout. Without it a failing case would print the struct's raw bytes instead of its JSON.
void PrintTo(const BadLayout& b, std::ostream* os) {
    *os << b.json;
}

// Uses WithParamInterface rather than TestWithParam, since SceneTest already brings in the
// GoogleTest base class and a second one would make it ambiguous.
class LayoutErrorTest : public SceneTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(LayoutErrorTest, NamesTheFileAndThePath) {
    auto r = LayoutReader::read(GetParam().json, LayoutFormat::Text, "ui/bad.json");
    // ElementsAre with one matcher also demands that there is no second error, so one fault must
    // not trigger follow-up messages.
    EXPECT_THAT(r.errors, ElementsAre(GetParam().message));
    ASSERT_TRUE(r.root);
    // The fallback is a Layout even where the input asked for a Text or a Widget, and it has no
    // children even where some of the siblings were valid. A layout with an error is dropped
    // whole, not kept in part.
    EXPECT_STREQ(r.root->getTypeName(), "Layout");
    EXPECT_EQ(r.root->getChildrenCount(), 0u);
}

// Each row has one fault. The path in the message leads from the root to the faulty value, with
// array positions counted from 0, so /children/2/fontSize is the third child's font size; a fault
// of the root itself is reported at "/". Unknown keys are errors, not ignored, and the check
// depends on the widget type or on the enclosing object. The tag 4294967296 is 2 to the power of
// 32: it is a whole number but does not fit 32 bits, and cutting it down would silently give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutErrorTest,
    ::testing::Values(
        BadLayout{R"({"type":"Text","fontSize":"big"})", "ui/bad.json: /fontSize: expected a number"},
        BadLayout{R"({"type":"Layout","children":[{"type":"Text"},{"type":"Button"},{"type":"Text","fontSize":true}]})",
                  "ui/bad.json: /children/2/fontSize: expected a number"},
        BadLayout{
            R"({"type":"Layout","children":[{"type":"Layout","children":[{"type":"Widget"},{"type":"Text","text":5}]}]})",
            "ui/bad.json: /children/0/children/1/text: expected a string"},
        BadLayout{R"({"type":"Text","colour":[1,2,3]})", "ui/bad.json: /colour: unknown key for Text"},
        BadLayout{R"({"type":"Text","placeholder":"x"})", "ui/bad.json: /placeholder: unknown key for Text"},
        BadLayout{R"({"type":"Layout","children":[{"type":"Label"}]})",
                  "ui/bad.json: /children/0/type: unknown widget type \"Label\""},
        BadLayout{R"({"name":"x"})", "ui/bad.json: /: missing \"type\""},
        BadLayout{R"([1,2])", "ui/bad.json: /: expected an object"},
        BadLayout{R"({"type":"Layout","children":[3]})", "ui/bad.json: /children/0: expected an object"},
        BadLayout{R"({"type":"Layout","children":{"type":"Text"}})",
                  "ui/bad.json: /children: expected an array of widgets"},
        BadLayout{R"({"type":"Widget","color":[256,0,0]})",
                  "ui/bad.json: /color: expected [r, g, b] of integers 0-255"},
        BadLayout{R"({"type":"Widget","position":[1]})", "ui/bad.json: /position: expected [x, y]"},
        BadLayout{R"({"type":"Widget","size":[10,-1]})",
                  "ui/bad.json: /size: expected [width, height] of numbers of at least 0"},
        BadLayout{R"({"type":"Widget","scale":"2"})", "ui/bad.json: /scale: expected a number or [x, y]"},
        BadLayout{R"({"type":"Widget","percent":{"pos":[0,0]}})", "ui/bad.json: /percent/pos: unknown key for percent"},
        BadLayout{R"({"type":"Widget","tag":1.5})", "ui/bad.json: /tag: expected an integer"},
        BadLayout{R"({"type":"Widget","tag":4294967296})", "ui/bad.json: /tag: expected an integer"},
        BadLayout{R"({"type":"Widget","opacity":300})", "ui/bad.json: /opacity: expected an integer 0-255"},
        BadLayout{R"({"type":"Widget","visible":"yes"})", "ui/bad.json: /visible: expected true or false"},
        BadLayout{R"({"type":"ListView","direction":"diagonal"})",
                  "ui/bad.json: /direction: expected one of \"vertical\", \"horizontal\""},
        BadLayout{R"({"type":"LoadingBar","value":120})", "ui/bad.json: /value: expected a number 0-100"},
        BadLayout{R"({"type":"TextField","maxLength":-1})",
                  "ui/bad.json: /maxLength: expected an integer of at least 0"},
        BadLayout{R"({"type":"TextAtlas","startChar":"01"})",
                  "ui/bad.json: /startChar: expected a single ASCII character"},
        BadLayout{R"({"type":"Text","outline":{"colour":[0,0,0]}})",
                  "ui/bad.json: /outline/colour: unknown key for outline"},
        BadLayout{R"({"type":"ImageView","capInsets":[1,2,3]})",
                  "ui/bad.json: /capInsets: expected [x, y, width, height]"}));

TEST_F(LayoutReaderTest, EveryProblemIsReported) {
    auto r = LayoutReader::read(R"({"type":"Layout","colour":1,"children":[{"type":"Text","fontSize":"x"}]})",
                                LayoutFormat::Text, "ui/two.json");
    // Reading goes on after the first problem, and the parent's message comes before its child's.
    EXPECT_THAT(r.errors, ElementsAre("ui/two.json: /colour: unknown key for Layout",
                                      "ui/two.json: /children/0/fontSize: expected a number"));
}

TEST_F(LayoutReaderTest, BrokenFilesGiveAMessageAndAnEmptyLayout) {
    auto json = LayoutReader::read(R"({"type": "Layout", )", LayoutFormat::Text, "ui/cut.json");
    ASSERT_EQ(json.errors.size(), 1u);
    // Matched by substring because the rest of the message is the JSON parser's own wording.
    EXPECT_THAT(json.errors[0], HasSubstr("ui/cut.json: not valid JSON: "));
    EXPECT_THAT(json.errors[0], HasSubstr("line 1"));

    // The length is given because the bytes include a zero; built from the literal alone, the
    // string would end after its first byte.
    const std::string garbage("\xff\x00\x13", 3);
    auto cbor = LayoutReader::read(garbage, LayoutFormat::Binary, "ui/junk.csb");
    ASSERT_EQ(cbor.errors.size(), 1u);
    EXPECT_THAT(cbor.errors[0], HasSubstr("ui/junk.csb: not a valid binary layout"));
    EXPECT_STREQ(cbor.root->getTypeName(), "Layout");

    // A hostile tree nested beyond reason is refused, not recursed into.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += R"({"type":"Widget","children":[)";
    // The innermost widget is valid and every bracket gets closed, which leaves the depth of 200
    // as the one thing to object to.
    deep += R"({"type":"Widget"})";
    for (int i = 0; i < 200; ++i)
        deep += "]}";
    auto nested = LayoutReader::read(deep, LayoutFormat::Text, "ui/deep.json");
    // One error for the whole tree, not one for each level past the limit.
    ASSERT_EQ(nested.errors.size(), 1u);
    EXPECT_THAT(nested.errors[0], HasSubstr("nested deeper than"));
}

TEST_F(LayoutReaderTest, LoadLogsEachProblem) {
    TempDir tmp;
    std::string file = tmp.path("broken.json");
    std::ofstream(file) << R"({"type":"Layout","children":[{"type":"Text","fontSize":"x"}]})";
    std::vector<std::string> lines;
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    WidgetPtr root = LayoutReader::load(file);
    WidgetPtr missing = LayoutReader::load(tmp.path("absent.json"));
    // Removed before the assertions: the sink refers to the local vector, and an ASSERT that
    // returns early would leave it pointing at a destroyed object.
    setLogSink(nullptr);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    ASSERT_TRUE(missing);
    // The log puts "LayoutReader: " before the text, whereas validate() below returns the same
    // message without it. A file that is not there is reported the same way and still gives a
    // root.
    EXPECT_THAT(lines, ElementsAre("LayoutReader: " + file + ": /children/0/fontSize: expected a number",
                                   "LayoutReader: " + tmp.path("absent.json") + ": not found"));
    EXPECT_THAT(LayoutReader::validate(file), ElementsAre(file + ": /children/0/fontSize: expected a number"));
}

TEST_F(LayoutReaderTest, TextOrBinaryByName) {
    // Both text names end in a form of "json"; a name with no extension at all counts as binary.
    EXPECT_EQ(LayoutReader::formatForName("ui/top_info.json"), LayoutFormat::Text);
    EXPECT_EQ(LayoutReader::formatForName("ui/map.ExportJson"), LayoutFormat::Text);
    EXPECT_EQ(LayoutReader::formatForName("ui/zhandouzhong_1.csb"), LayoutFormat::Binary);
    EXPECT_EQ(LayoutReader::formatForName("ui/noextension"), LayoutFormat::Binary);
}

TEST_F(LayoutReaderTest, MissedLookupsAreRecordedAndHarmless) {
    WidgetPtr root = LayoutReader::load(fixturePath("toast.json"));
    std::vector<std::string> lines;
    setLogSink([&](std::string_view l) { lines.emplace_back(l); });

    EXPECT_EQ(findWidget<Text>(root, "Label_2", "toast.json")->getParent()->getName(), "Panel_14");
    EXPECT_EQ(findWidget(root, "root", "toast.json"), root); // the root itself counts
    auto absent = findWidget<Button>(root, "close_button", "toast.json");
    auto wrongKind = findWidget<Button>(root, "Label_2", "toast.json");
    setLogSink(nullptr);

    // Stand-ins: detached, of the asked kind, usable.
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->getParent(), nullptr);
    EXPECT_EQ(absent->getName(), "close_button");
    absent->setTitleText("x");
    absent->addTouchEventListener([](Widget*, TouchPhase) {});
    ASSERT_TRUE(wrongKind);
    EXPECT_NE(static_cast<Widget*>(wrongKind.get()), Helper::seekWidgetByName(root, "Label_2").get());

    // Misses are kept in the order of the calls with the layout name the caller passed; the two
    // successful lookups above leave no entry.
    EXPECT_THAT(lookupMisses(), ElementsAre(LookupMiss{"toast.json", "close_button", "missing"},
                                            LookupMiss{"toast.json", "Label_2", "is a Text, not a Button"}));
    EXPECT_THAT(lines, ElementsAre("toast.json: widget \"close_button\" missing",
                                   "toast.json: widget \"Label_2\" is a Text, not a Button"));
    clearLookupMisses();
    EXPECT_TRUE(lookupMisses().empty());
}

TEST_F(LayoutReaderTest, SeekByNameAndTagWalksDepthFirst) {
    WidgetPtr root = LayoutReader::load(fixturePath("lists.json"));
    // Items of a list are found in list order; widgets inside pages are found too.
    EXPECT_EQ(Helper::seekWidgetByName(root, "hero_item")->getTag(), 1);
    EXPECT_EQ(Helper::seekWidgetByName(root, "stage_1")->getParentWidget()->getName(), "page_1");
    EXPECT_EQ(Helper::seekWidgetByTag(root, 3)->getName(), "hero_item");
    EXPECT_EQ(Helper::seekWidgetByName(root, "nothing"), nullptr);
    // A null root is accepted and gives null, as an unknown name does.
    EXPECT_EQ(Helper::seekWidgetByTag(nullptr, 3), nullptr);
}

} // namespace
