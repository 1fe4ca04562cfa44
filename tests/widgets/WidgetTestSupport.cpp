/*
 * Gives the widget tests a scene to run in and ways to inspect it. A fixture resets the shared
 * director, installs a headless backend and starts an empty scene; its touch methods inject one
 * event and then run a frame, so callers see the result at once. A recursive dump turns a widget
 * tree into JSON for comparison. Small file helpers write test images, read fixtures and manage a
 * temp directory that is deleted with its object.
 */
#include "WidgetTestSupport.h"

#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace engine;
using namespace engine::ui;

namespace widgets_test {

namespace {
Json vec(Vec2 v) {
    return Json::array({v.x, v.y});
}
Json size(Size s) {
    return Json::array({s.width, s.height});
}
Json rect(Rect r) {
    return Json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
}
// Four numbers with alpha, where the overload below gives three. The type of the getter's result
// decides which form a dump holds.
Json color(Color4B c) {
    return Json::array({c.r, c.g, c.b, c.a});
}
Json color(Color3B c) {
    return Json::array({c.r, c.g, c.b});
}
} // namespace

// Writes the properties common to all widgets, then tries a cast for each kind and adds that
// kind's own keys. The casts are independent, so a widget that is several kinds at once gets the
// keys of each. Children are dumped by calling this function again.
Json dumpTree(const Widget& w) {
    Json j;
    j["type"] = w.getTypeName();
    j["name"] = w.getName();
    j["tag"] = w.getTag();
    j["position"] = vec(w.getPosition());
    j["anchor"] = vec(w.getAnchorPoint());
    j["size"] = size(w.getContentSize());
    j["customSize"] = w.hasCustomSize();
    j["scale"] = Json::array({w.getScaleX(), w.getScaleY()});
    j["rotation"] = w.getRotation();
    j["zOrder"] = w.getLocalZOrder();
    j["visible"] = w.isVisible();
    j["touchEnabled"] = w.isTouchEnabled();
    j["enabled"] = w.isEnabled();
    j["bright"] = w.isBright();
    j["opacity"] = w.getOpacity();
    j["color"] = color(w.getColor());
    // An empty value marks a size that is not in percent, which keeps it apart from a percent size
    // of zero, written as [0, 0].
    j["percentSize"] = w.getSizeType() == Widget::SizeType::Percent ? vec(w.getSizePercent()) : Json();
    j["percentPosition"] = w.getPositionType() == Widget::PositionType::Percent ? vec(w.getPositionPercent()) : Json();

    if (auto* l = dynamic_cast<const Layout*>(&w)) {
        j["backgroundColor"] = l->hasBackGroundColor() ? color(l->getBackGroundColor()) : Json();
        j["image"] = l->getBackGroundImage();
        j["scale9"] = l->isBackGroundImageScale9Enabled();
        j["capInsets"] = rect(l->getBackGroundImageCapInsets());
        j["clipping"] = l->isClippingEnabled();
    }
    if (auto* s = dynamic_cast<const ScrollView*>(&w)) {
        j["direction"] = int(s->getDirection());
        j["innerSize"] = size(s->getInnerContainerSize());
        j["innerPosition"] = vec(s->getInnerContainerPosition());
    }
    if (auto* l = dynamic_cast<const ListView*>(&w)) j["itemMargin"] = l->getItemsMargin();
    if (auto* p = dynamic_cast<const PageView*>(&w)) j["currentPage"] = p->getCurrentPageIndex();
    if (auto* b = dynamic_cast<const Button*>(&w)) {
        j["images"] = Json::array({b->getNormalImage(), b->getPressedImage(), b->getDisabledImage()});
        j["scale9"] = b->isScale9Enabled();
        j["capInsets"] = rect(b->getCapInsets());
        j["title"] = b->getTitleText();
        j["font"] = Json::array({b->getTitleFontName(), b->getTitleFontSize()});
        j["titleColor"] = color(b->getTitleColor());
        j["pressedAction"] = b->isPressedActionEnabled();
    }
    if (auto* i = dynamic_cast<const ImageView*>(&w)) {
        j["image"] = i->getImage();
        j["scale9"] = i->isScale9Enabled();
        j["capInsets"] = rect(i->getCapInsets());
    }
    if (auto* t = dynamic_cast<const Text*>(&w)) {
        j["text"] = t->getString();
        j["font"] = Json::array({t->getFontName(), t->getFontSize()});
        j["textColor"] = color(t->getTextColor());
        j["align"] = Json::array({int(t->getTextHorizontalAlignment()), int(t->getTextVerticalAlignment())});
        // The colour and size of a disabled outline are left out, so two texts that differ only
        // there still dump alike.
        j["outline"] = t->isOutlineEnabled() ? Json::array({color(t->getOutlineColor()), t->getOutlineSize()}) : Json();
    }
    if (auto* a = dynamic_cast<const TextAtlas*>(&w)) {
        j["text"] = a->getString();
        j["atlas"] = Json::array(
            {a->getCharMapFile(), a->getItemWidth(), a->getItemHeight(), std::string(1, a->getStartChar())});
    }
    if (auto* f = dynamic_cast<const TextField*>(&w)) {
        j["text"] = f->getString();
        j["placeholder"] = f->getPlaceHolder();
        j["placeholderColor"] = color(f->getPlaceHolderColor());
        j["font"] = Json::array({f->getFontName(), f->getFontSize()});
        j["textColor"] = color(f->getTextColor());
        j["maxLength"] = f->getMaxLength();
        j["password"] = f->isPasswordEnabled();
        j["align"] = int(f->getTextHorizontalAlignment());
    }
    if (auto* b = dynamic_cast<const LoadingBar*>(&w)) {
        j["image"] = b->getImage();
        j["value"] = b->getPercent();
        j["direction"] = int(b->getDirection());
    }
    if (auto* c = dynamic_cast<const CheckBox*>(&w)) {
        j["images"] = Json::array(
            {c->getBackgroundImage(), c->getCrossImage(), c->getBackgroundDisabledImage(), c->getCrossDisabledImage()});
        j["selected"] = c->isSelected();
    }

    Json kids = Json::array();
    // Nodes that are not widgets are passed over, along with anything below them.
    auto add = [&](const NodePtr& n) {
        if (auto* cw = dynamic_cast<const Widget*>(n.get())) kids.push_back(dumpTree(*cw));
    };
    // The order of these branches matters: a list or page view that is also a scroll view must be
    // caught here, or its inner container's children would be dumped in place of its items or
    // pages.
    if (auto* l = dynamic_cast<const ListView*>(&w)) {
        for (auto& item : l->getItems())
            add(item);
    } else if (auto* p = dynamic_cast<const PageView*>(&w)) {
        for (auto& page : p->getPages())
            add(page);
    } else if (auto* s = dynamic_cast<const ScrollView*>(&w)) {
        for (auto& c : s->getInnerContainer()->getChildren())
            add(c);
    }
    Json own = Json::array();
    for (auto& c : w.getChildren()) {
        // The inner container's children are already in the content list, so the container is
        // skipped here to keep them from being dumped twice.
        if (auto* s = dynamic_cast<const ScrollView*>(&w); s && c == s->getInnerContainer()) continue;
        if (auto* cw = dynamic_cast<const Widget*>(c.get())) own.push_back(dumpTree(*cw));
    }
    j["content"] = kids;
    j["children"] = own;
    return j;
}

void writeBmp(const std::string& path, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: a width of 8 gives 24 bytes and needs no
    // padding, a width of 5 gives 15 and is padded to 16.
    const int rowBytes = (w * 3 + 3) & ~3;
    const int dataSize = rowBytes * h;
    // 54 bytes of header come before the pixels, so an 8 x 8 image takes 54 + 192 = 246 bytes. The
    // fill value leaves all pixels mid-grey; the header bytes are all overwritten below.
    std::vector<unsigned char> b(54 + size_t(dataSize), 0x80);
    // Stores the low byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(6, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    // Two 16-bit fields, written byte by byte: one colour plane and 24 bits per pixel.
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    put32(30, 0);
    put32(34, uint32_t(dataSize));
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 0);
    put32(50, 0);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-widgets-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    dir_ = made ? made : tmpl;
}

TempDir::~TempDir() {
    // The overload taking an error code is used because an exception leaving a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string fixturePath(const std::string& name) {
    return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/layouts/" + name;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file. Binary mode
    // keeps the bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void SceneTest::SetUp() {
    // The director is one object for the whole process, so state from an earlier test is cleared
    // first. The backend is set before the scene runs, and the lookup misses are cleared last so
    // that none from the setup are left for the test.
    Director& d = Director::getInstance();
    d.reset();
    backend = std::make_shared<HeadlessBackend>();
    d.setBackend(backend);
    scene = Scene::create();
    d.runWithScene(scene);
    clearLookupMisses();
}

void SceneTest::TearDown() {
    // Replaced before the reset, so that anything logged during the reset no longer goes to a sink
    // the test installed.
    setLogSink(nullptr);
    Director::getInstance().reset();
}

// Time advances by a fixed step and not by the clock, so 30 frames are half a second on any
// machine.
void SceneTest::frame(int n) {
    for (int i = 0; i < n; ++i)
        Director::getInstance().mainLoop(1 / 60.f);
}
void SceneTest::press(Vec2 p) {
    backend->injectTouchBegan(p);
    frame();
}
void SceneTest::move(Vec2 p) {
    backend->injectTouchMoved(p);
    frame();
}
void SceneTest::release(Vec2 p) {
    backend->injectTouchEnded(p);
    frame();
}

} // namespace widgets_test
