/*
 * Turns layout files, JSON text or its CBOR form, into widget trees. load() and validate() fetch
 * the bytes, read() parses them, and build() lets a Builder walk the tree, guided by a table that
 * gives each widget type its factory, its keys, its reader and the place for its children. Errors
 * are collected with their path and do not stop the walk, but a single one makes build() return an
 * empty Layout instead of the tree. The end of the file holds a lock-guarded list of failed
 * lookups and an index of widgets by name.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/UI.h"

namespace engine::ui {

namespace {

// Deeper trees are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 64;

// Finds the message of a parse failure (run only on input that did not parse).
class ParseFailure : public nlohmann::json_sax<Json> {
public:
    // Filled by parse_error. The value callbacks return true so that the parser runs on until it
    // reaches the fault.
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) override {
        message = ex.what();
        // Cuts the library's tag, so "[json.exception.parse_error.101] parse error at ..." begins
        // at "parse error". The rfind from position 0 is a test for the prefix.
        if (auto close = message.find("] "); message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            message.erase(0, close + 2);
        return false;
    }
};

// Where node() puts the children of a widget: into the widget itself, into the inner container of
// a scroll view, or in as list items or pages.
enum class ChildSlot { Self, Inner, Items, Pages };

using Keys = std::vector<std::string_view>;

// Must list what applyCommon reads, plus "type" and "children", which node() handles. A key that
// is read but not listed here is reported as unknown, and that rejects the whole layout.
const Keys kCommonKeys = {"type",    "name",   "tag",      "position", "anchor",  "size",
                          "percent", "scale",  "rotation", "zOrder",   "visible", "touchEnabled",
                          "enabled", "bright", "opacity",  "color",    "children"};
// The keys applyPanel reads, shared by the four kinds that have a panel background.
const Keys kPanelKeys = {"image", "scale9", "capInsets", "backgroundColor", "clipping"};

// Takes the first list by value, so the shared one is not changed.
Keys join(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Declared ahead because Kind holds a pointer to one of its methods.
class Builder;
// One row of the type table. make and slot belong together: node() casts the widget by its slot
// without a check, so Inner needs a ScrollView, Items a ListView and Pages a PageView.
struct Kind {
    const char* name;
    WidgetPtr (*make)();
    Keys keys;
    void (Builder::*apply)(const Json& j, Widget& w, const std::string& path);
    ChildSlot slot;
};

// Serves one build and gathers its errors. Paths grow on the way down, so an error names its spot,
// as in "/children/0/size". The label is kept by reference and must outlive the builder.
class Builder {
public:
    explicit Builder(const std::string& label) : label_(label) {}
    std::vector<std::string> errors;

    WidgetPtr node(const Json& j, const std::string& path, int depth);

    // A plain widget has no keys of its own; this lets node() call apply without testing for null.
    void applyWidget(const Json&, Widget&, const std::string&) {}
    void applyLayout(const Json& j, Widget& w, const std::string& path);
    void applyScrollView(const Json& j, Widget& w, const std::string& path);
    void applyListView(const Json& j, Widget& w, const std::string& path);
    void applyScrolling(const Json& j, ScrollView& s, const std::string& path);
    void applyPageView(const Json& j, Widget& w, const std::string& path);
    void applyButton(const Json& j, Widget& w, const std::string& path);
    void applyImageView(const Json& j, Widget& w, const std::string& path);
    void applyText(const Json& j, Widget& w, const std::string& path);
    void applyTextAtlas(const Json& j, Widget& w, const std::string& path);
    void applyTextField(const Json& j, Widget& w, const std::string& path);
    void applyLoadingBar(const Json& j, Widget& w, const std::string& path);
    void applyCheckBox(const Json& j, Widget& w, const std::string& path);

private:
    static std::string at(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }
    // The root's path is empty, which would read as a gap in a message.
    static std::string shown(const std::string& path) { return path.empty() ? "/" : path; }
    void fail(const std::string& where, const std::string& what) {
        errors.push_back(label_ + ": " + where + ": " + what);
    }
    // The pointer leads into j and holds only as long as the tree is neither changed nor
    // destroyed.
    static const Json* member(const Json& j, std::string_view key) {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    // The finite test matters for the binary form: CBOR can carry infinity and NaN, JSON text
    // cannot.
    static bool finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

    void applyCommon(const Json& j, Widget& w, const std::string& path);
    std::optional<float> number(const Json& j, std::string_view key, const std::string& path, bool nonNegative = false);
    std::optional<int> integer(const Json& j, std::string_view key, const std::string& path, long min = INT_MIN,
                               long max = INT_MAX, const char* expected = "expected an integer");
    std::optional<bool> boolean(const Json& j, std::string_view key, const std::string& path);
    std::optional<std::string> text(const Json& j, std::string_view key, const std::string& path);
    std::optional<Vec2> pair(const Json& j, std::string_view key, const std::string& path, bool nonNegative = false);
    std::optional<Rect> rect(const Json& j, std::string_view key, const std::string& path);
    std::optional<Color4B> color(const Json& j, std::string_view key, const std::string& path, bool alpha);
    std::optional<size_t> choice(const Json& j, std::string_view key, const std::string& path,
                                 std::initializer_list<const char*> names);
    void onlyKeys(const Json& obj, const std::string& path, const Keys& allowed, const char* owner);
    void applyPanel(const Json& j, Layout& l, const std::string& path);

    const std::string& label_;
};

const std::vector<Kind>& kinds() {
    // Built on the first call and kept, so the pointers findKind() returns stay valid.
    static const std::vector<Kind> k = {
        {"Widget", [] { return Widget::create(); }, {}, &Builder::applyWidget, ChildSlot::Self},
        {"Layout", [] { return WidgetPtr(Layout::create()); }, kPanelKeys, &Builder::applyLayout, ChildSlot::Self},
        {"ScrollView", [] { return WidgetPtr(ScrollView::create()); }, join(kPanelKeys, {"direction", "innerSize", "bounce", "inertia"}),
         &Builder::applyScrollView, ChildSlot::Inner},
        {"ListView", [] { return WidgetPtr(ListView::create()); }, join(kPanelKeys, {"direction", "itemMargin", "bounce", "inertia"}),
         &Builder::applyListView, ChildSlot::Items},
        {"PageView", [] { return WidgetPtr(PageView::create()); }, kPanelKeys, &Builder::applyPageView,
         ChildSlot::Pages},
        {"Button",
         [] { return WidgetPtr(Button::create()); },
         {"image", "pressedImage", "disabledImage", "scale9", "capInsets", "text", "fontName", "fontSize", "textColor",
          "pressedAction"},
         &Builder::applyButton,
         ChildSlot::Self},
        {"ImageView",
         [] { return WidgetPtr(ImageView::create()); },
         {"image", "scale9", "capInsets"},
         &Builder::applyImageView,
         ChildSlot::Self},
        {"Text",
         [] { return WidgetPtr(Text::create()); },
         {"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign", "outline"},
         &Builder::applyText,
         ChildSlot::Self},
        {"TextAtlas",
         [] { return WidgetPtr(TextAtlas::create()); },
         {"text", "image", "itemWidth", "itemHeight", "startChar"},
         &Builder::applyTextAtlas,
         ChildSlot::Self},
        {"TextField",
         [] { return WidgetPtr(TextField::create()); },
         {"text", "placeholder", "placeholderColor", "fontName", "fontSize", "textColor", "maxLength", "password",
          "hAlign"},
         &Builder::applyTextField,
         ChildSlot::Self},
        {"LoadingBar",
         [] { return WidgetPtr(LoadingBar::create()); },
         {"image", "value", "direction"},
         &Builder::applyLoadingBar,
         ChildSlot::Self},
        {"CheckBox",
         [] { return WidgetPtr(CheckBox::create()); },
         {"image", "crossImage", "disabledImage", "disabledCrossImage", "selected"},
         &Builder::applyCheckBox,
         ChildSlot::Self},
    };
    return k;
}

// The name must match exactly, upper and lower case included.
const Kind* findKind(std::string_view name) {
    for (auto& k : kinds())
        if (name == k.name) return &k;
    return nullptr;
}

// --- value readers: absent gives nullopt quietly, a wrong value an error and nullopt ---

std::optional<float> Builder::number(const Json& j, std::string_view key, const std::string& path, bool nonNegative) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    if (!finite(*v)) {
        fail(at(path, key), "expected a number");
        return std::nullopt;
    }
    if (nonNegative && v->get<double>() < 0) {
        fail(at(path, key), "expected a number of at least 0");
        return std::nullopt;
    }
    return v->get<float>();
}

std::optional<int> Builder::integer(const Json& j, std::string_view key, const std::string& path, long min, long max,
                                    const char* expected) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    bool ok = false;
    // The library keeps unsigned and signed integers apart, and each is compared in its own type
    // so that a huge value cannot wrap into range: 5000000000 is above INT_MAX and refused. A
    // number written as 3.0 is a float and refused too.
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        ok = u <= uint64_t(max) && (min <= 0 || u >= uint64_t(min));
    } else if (v->is_number_integer()) {
        int64_t i = v->get<int64_t>();
        ok = i >= min && i <= max;
    }
    if (!ok) {
        fail(at(path, key), expected);
        return std::nullopt;
    }
    // Cannot lose anything: the value has passed the range test, and callers keep the range within
    // int.
    return static_cast<int>(v->get<int64_t>());
}

std::optional<bool> Builder::boolean(const Json& j, std::string_view key, const std::string& path) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        fail(at(path, key), "expected true or false");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> Builder::text(const Json& j, std::string_view key, const std::string& path) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        fail(at(path, key), "expected a string");
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<Vec2> Builder::pair(const Json& j, std::string_view key, const std::string& path, bool nonNegative) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    // The size is tested before the elements are touched. A third element is an error, not
    // something to skip.
    bool ok = v->is_array() && v->size() == 2 && finite((*v)[0]) && finite((*v)[1]);
    if (ok && nonNegative) ok = (*v)[0].get<double>() >= 0 && (*v)[1].get<double>() >= 0;
    if (!ok) {
        fail(at(path, key), nonNegative ? "expected [width, height] of numbers of at least 0" : "expected [x, y]");
        return std::nullopt;
    }
    return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

std::optional<Rect> Builder::rect(const Json& j, std::string_view key, const std::string& path) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    bool ok = v->is_array() && v->size() == 4;
    // x and y may be negative, width and height may not.
    for (size_t i = 0; ok && i < 4; ++i)
        ok = finite((*v)[i]) && (i < 2 || (*v)[i].get<double>() >= 0);
    if (!ok) {
        fail(at(path, key), "expected [x, y, width, height]");
        return std::nullopt;
    }
    return Rect{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
}

std::optional<Color4B> Builder::color(const Json& j, std::string_view key, const std::string& path, bool alpha) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    // A fourth value is accepted only where the caller allows alpha; with three the colour is
    // opaque.
    bool ok = v->is_array() && (v->size() == 3 || (alpha && v->size() == 4));
    for (size_t i = 0; ok && i < v->size(); ++i)
        ok = (*v)[i].is_number_integer() && (*v)[i].get<int64_t>() >= 0 && (*v)[i].get<int64_t>() <= 255;
    if (!ok) {
        fail(at(path, key),
             alpha ? "expected [r, g, b] or [r, g, b, a] of integers 0-255" : "expected [r, g, b] of integers 0-255");
        return std::nullopt;
    }
    auto c = [&](size_t i) { return static_cast<uint8_t>((*v)[i].get<int>()); };
    return Color4B{c(0), c(1), c(2), v->size() == 4 ? c(3) : uint8_t(255)};
}

std::optional<size_t> Builder::choice(const Json& j, std::string_view key, const std::string& path,
                                      std::initializer_list<const char*> names) {
    const Json* v = member(j, key);
    if (!v) return std::nullopt;
    // Returns the position in names, which callers turn into an enum, so the order of that list is
    // part of its meaning. A value that is not a string falls through to the same error as an
    // unknown word.
    if (v->is_string()) {
        size_t i = 0;
        for (const char* n : names) {
            if (v->get_ref<const std::string&>() == n) return i;
            ++i;
        }
    }
    // Spells out the choices, as in: expected one of "left", "right".
    std::string list;
    for (const char* n : names)
        list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    fail(at(path, key), "expected one of " + list);
    return std::nullopt;
}

// For the nested objects, "percent" and "outline". obj must be an object; callers test that first.
void Builder::onlyKeys(const Json& obj, const std::string& path, const Keys& allowed, const char* owner) {
    for (auto& [k, v] : obj.items()) {
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            fail(at(path, k), std::string("unknown key for ") + owner);
    }
}

// --- widgets ---

WidgetPtr Builder::node(const Json& j, const std::string& path, int depth) {
    // The root has depth 0, so a node at depth 64 still passes and one at 65 is refused. Null
    // comes back only along with an error, so build() always knows why.
    if (depth > kMaxDepth) {
        fail(shown(path), "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        fail(shown(path), "expected an object");
        return nullptr;
    }
    const Json* type = member(j, "type");
    if (!type) {
        fail(shown(path), "missing \"type\"");
        return nullptr;
    }
    // A type that is not a string ends up here as well; only the message differs.
    const Kind* kind = type->is_string() ? findKind(type->get_ref<const std::string&>()) : nullptr;
    if (!kind) {
        fail(at(path, "type"), type->is_string() ? "unknown widget type \"" + type->get<std::string>() + "\""
                                                 : std::string("expected a string"));
        return nullptr;
    }
    // An unknown key is an error, but the node is still built so that one run shows all the
    // mistakes it can find.
    for (auto& [k, v] : j.items()) {
        bool known = std::find(kCommonKeys.begin(), kCommonKeys.end(), k) != kCommonKeys.end() ||
                     std::find(kind->keys.begin(), kind->keys.end(), k) != kind->keys.end();
        if (!known) fail(at(path, k), std::string("unknown key for ") + kind->name);
    }

    WidgetPtr w = kind->make();
    // The common keys come first, so a given size is already set when the kind's own reader loads
    // an image that may bring a size of its own.
    applyCommon(j, *w, path);
    (this->*kind->apply)(j, *w, path);

    if (const Json* children = member(j, "children")) {
        if (!children->is_array()) {
            fail(at(path, "children"), "expected an array of widgets");
            // The widget is returned although the children are unusable; the recorded error makes
            // build() drop the tree.
            return w;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            // A child's path looks like "/children/2/children/0", counted from 0.
            WidgetPtr child = node((*children)[i], path + "/children/" + std::to_string(i), depth + 1);
            // The error is recorded already; going on reports the faults of the siblings as well.
            if (!child) continue;
            switch (kind->slot) {
            case ChildSlot::Self:
                // The order was read from the child's own "zOrder" by applyCommon and is passed on
                // here.
                w->addChild(child, child->getLocalZOrder());
                break;
            case ChildSlot::Inner:
                static_cast<ScrollView&>(*w).getInnerContainer()->addChild(child, child->getLocalZOrder());
                break;
            case ChildSlot::Items:
                static_cast<ListView&>(*w).pushBackCustomItem(child);
                break;
            case ChildSlot::Pages:
                static_cast<PageView&>(*w).addPage(child);
                break;
            }
            // Percentages need a parent's size, so they are worked out once the child is attached.
            // The parent is asked for because it need not be w: in a scroll view it is the inner
            // container.
            if (Node* parent = child->getParent()) child->updateSizeAndPosition(parent->getContentSize());
        }
    }
    return w;
}

// Each setter runs only for a key that is present and valid, so an absent key leaves the default
// the widget was made with.
void Builder::applyCommon(const Json& j, Widget& w, const std::string& path) {
    if (auto v = text(j, "name", path)) w.setName(*v);
    if (auto v = integer(j, "tag", path)) w.setTag(*v);
    if (auto v = pair(j, "size", path, true)) w.setContentSize({v->x, v->y});
    if (auto v = pair(j, "anchor", path)) w.setAnchorPoint(*v);
    if (auto v = pair(j, "position", path)) w.setPosition(*v);
    if (const Json* p = member(j, "percent")) {
        std::string pp = at(path, "percent");
        if (!p->is_object()) {
            fail(pp, "expected an object with \"position\" and/or \"size\"");
        } else {
            // Errors below this key carry the longer path, such as "/percent/size".
            onlyKeys(*p, pp, {"position", "size"}, "percent");
            if (auto v = pair(*p, "position", pp)) w.setPositionPercent(*v);
            if (auto v = pair(*p, "size", pp, true)) w.setSizePercent(*v);
        }
    }
    if (const Json* s = member(j, "scale")) {
        // One number scales both axes alike; a pair gives x and y apart.
        if (finite(*s))
            w.setScale(s->get<float>());
        else if (s->is_array() && s->size() == 2 && finite((*s)[0]) && finite((*s)[1]))
            w.setScale((*s)[0].get<float>(), (*s)[1].get<float>());
        else
            fail(at(path, "scale"), "expected a number or [x, y]");
    }
    if (auto v = number(j, "rotation", path)) w.setRotation(*v);
    if (auto v = integer(j, "zOrder", path)) w.setLocalZOrder(*v);
    if (auto v = boolean(j, "visible", path)) w.setVisible(*v);
    if (auto v = boolean(j, "touchEnabled", path)) w.setTouchEnabled(*v);
    if (auto v = boolean(j, "enabled", path)) w.setEnabled(*v);
    if (auto v = boolean(j, "bright", path)) w.setBright(*v);
    // The range test makes the cast to uint8_t exact.
    if (auto v = integer(j, "opacity", path, 0, 255, "expected an integer 0-255")) w.setOpacity(uint8_t(*v));
    // No alpha is accepted, since transparency has its own key, "opacity".
    if (auto v = color(j, "color", path, false)) w.setColor({v->r, v->g, v->b});
}

// Used by the layout, scroll view, list view and page view readers, so a new background key has to
// be added both here and to kPanelKeys.
void Builder::applyPanel(const Json& j, Layout& l, const std::string& path) {
    if (auto v = text(j, "image", path)) l.setBackGroundImage(*v);
    if (auto v = boolean(j, "scale9", path)) l.setBackGroundImageScale9Enabled(*v);
    if (auto v = rect(j, "capInsets", path)) l.setBackGroundImageCapInsets(*v);
    if (auto v = color(j, "backgroundColor", path, true)) l.setBackGroundColor(*v);
    if (auto v = boolean(j, "clipping", path)) l.setClippingEnabled(*v);
}

void Builder::applyLayout(const Json& j, Widget& w, const std::string& path) {
    applyPanel(j, static_cast<Layout&>(w), path);
}

void Builder::applyScrollView(const Json& j, Widget& w, const std::string& path) {
    auto& s = static_cast<ScrollView&>(w);
    applyPanel(j, s, path);
    // The position in the list picks the direction: 0 vertical, 1 horizontal, 2 both.
    if (auto v = choice(j, "direction", path, {"vertical", "horizontal", "both"}))
        s.setDirection(*v == 0   ? ScrollView::Direction::Vertical
                       : *v == 1 ? ScrollView::Direction::Horizontal
                                 : ScrollView::Direction::Both);
    if (auto v = pair(j, "innerSize", path, true)) s.setInnerContainerSize({v->x, v->y});
    applyScrolling(j, s, path);
}

// The two switches that scroll views and list views share. A page view does not list them, so
// there they count as unknown keys.
void Builder::applyScrolling(const Json& j, ScrollView& s, const std::string& path) {
    if (auto v = boolean(j, "bounce", path)) s.setBounceEnabled(*v);
    if (auto v = boolean(j, "inertia", path)) s.setInertiaScrollEnabled(*v);
}

void Builder::applyListView(const Json& j, Widget& w, const std::string& path) {
    auto& l = static_cast<ListView&>(w);
    applyPanel(j, l, path);
    // A list runs along one axis, so "both" is an error here.
    if (auto v = choice(j, "direction", path, {"vertical", "horizontal"}))
        l.setDirection(*v == 0 ? ScrollView::Direction::Vertical : ScrollView::Direction::Horizontal);
    if (auto v = number(j, "itemMargin", path)) l.setItemsMargin(*v);
    applyScrolling(j, l, path);
}

void Builder::applyPageView(const Json& j, Widget& w, const std::string& path) {
    applyPanel(j, static_cast<PageView&>(w), path);
}

void Builder::applyButton(const Json& j, Widget& w, const std::string& path) {
    auto& b = static_cast<Button&>(w);
    // Only the normal image can give the button its size; the other two are read for their look
    // alone.
    if (auto v = text(j, "image", path)) b.loadTextureNormal(*v);
    if (auto v = text(j, "pressedImage", path)) b.loadTexturePressed(*v);
    if (auto v = text(j, "disabledImage", path)) b.loadTextureDisabled(*v);
    if (auto v = boolean(j, "scale9", path)) b.setScale9Enabled(*v);
    if (auto v = rect(j, "capInsets", path)) b.setCapInsets(*v);
    if (auto v = text(j, "text", path)) b.setTitleText(*v);
    if (auto v = text(j, "fontName", path)) b.setTitleFontName(*v);
    if (auto v = number(j, "fontSize", path, true)) b.setTitleFontSize(*v);
    // Three values only: a fourth, for alpha, is an error for a button's title, though text
    // widgets accept it.
    if (auto v = color(j, "textColor", path, false)) b.setTitleColor({v->r, v->g, v->b});
    if (auto v = boolean(j, "pressedAction", path)) b.setPressedActionEnabled(*v);
}

void Builder::applyImageView(const Json& j, Widget& w, const std::string& path) {
    auto& iv = static_cast<ImageView&>(w);
    if (auto v = text(j, "image", path)) iv.loadTexture(*v);
    if (auto v = boolean(j, "scale9", path)) iv.setScale9Enabled(*v);
    if (auto v = rect(j, "capInsets", path)) iv.setCapInsets(*v);
}

void Builder::applyText(const Json& j, Widget& w, const std::string& path) {
    auto& t = static_cast<Text&>(w);
    if (auto v = text(j, "fontName", path)) t.setFontName(*v);
    if (auto v = number(j, "fontSize", path, true)) t.setFontSize(*v);
    if (auto v = text(j, "text", path)) t.setString(*v);
    if (auto v = color(j, "textColor", path, true)) t.setTextColor(*v);
    // The position in this list is cast straight to the enum, so the words must stay in the order
    // of TextStyle::Align. The same holds for "vAlign" and Text::VAlign.
    if (auto v = choice(j, "hAlign", path, {"left", "center", "right"}))
        t.setTextHorizontalAlignment(static_cast<TextStyle::Align>(*v));
    if (auto v = choice(j, "vAlign", path, {"top", "center", "bottom"}))
        t.setTextVerticalAlignment(static_cast<Text::VAlign>(*v));
    if (const Json* o = member(j, "outline")) {
        std::string op = at(path, "outline");
        if (!o->is_object()) {
            fail(op, "expected an object with \"color\" and \"size\"");
        } else {
            onlyKeys(*o, op, {"color", "size"}, "outline");
            // Both parts are optional: an empty object gives an opaque black outline of size 1. A
            // wrong value also falls back to these, but its error rejects the layout anyway.
            Color4B c = color(*o, "color", op, true).value_or(Color4B{0, 0, 0, 255});
            int size = integer(*o, "size", op, 0, 64, "expected an integer 0-64").value_or(1);
            t.enableOutline(c, size);
        }
    }
}

// All five properties go to the widget in one call, so absent keys are filled with an empty
// string, 0 or '0' first.
void Builder::applyTextAtlas(const Json& j, Widget& w, const std::string& path) {
    auto& a = static_cast<TextAtlas&>(w);
    std::string s = text(j, "text", path).value_or("");
    std::string image = text(j, "image", path).value_or("");
    float iw = number(j, "itemWidth", path, true).value_or(0);
    float ih = number(j, "itemHeight", path, true).value_or(0);
    char start = '0';
    if (auto v = text(j, "startChar", path)) {
        // size() counts bytes. A letter such as é takes two in UTF-8 and is refused, as is an
        // empty string.
        if (v->size() == 1 && static_cast<unsigned char>((*v)[0]) < 0x80)
            start = (*v)[0];
        else
            fail(at(path, "startChar"), "expected a single ASCII character");
    }
    a.setProperty(s, image, iw, ih, start);
}

void Builder::applyTextField(const Json& j, Widget& w, const std::string& path) {
    auto& f = static_cast<TextField&>(w);
    if (auto v = text(j, "fontName", path)) f.setFontName(*v);
    if (auto v = number(j, "fontSize", path, true)) f.setFontSize(*v);
    // The limit and the password mode are set before the text, so setString() runs with both
    // already in place.
    if (auto v = integer(j, "maxLength", path, 0, INT_MAX, "expected an integer of at least 0"))
        f.setMaxLength(size_t(*v));
    if (auto v = boolean(j, "password", path)) f.setPasswordEnabled(*v);
    if (auto v = text(j, "placeholder", path)) f.setPlaceHolder(*v);
    if (auto v = color(j, "placeholderColor", path, true)) f.setPlaceHolderColor(*v);
    if (auto v = text(j, "text", path)) f.setString(*v);
    if (auto v = color(j, "textColor", path, true)) f.setTextColor(*v);
    if (auto v = choice(j, "hAlign", path, {"left", "center", "right"}))
        f.setTextHorizontalAlignment(static_cast<TextStyle::Align>(*v));
}

void Builder::applyLoadingBar(const Json& j, Widget& w, const std::string& path) {
    auto& b = static_cast<LoadingBar&>(w);
    if (auto v = text(j, "image", path)) b.loadTexture(*v);
    if (const Json* v = member(j, "value")) {
        // Checked by hand, as number() knows only a lower bound. Both ends, 0 and 100, are
        // allowed.
        if (finite(*v) && v->get<double>() >= 0 && v->get<double>() <= 100)
            b.setPercent(v->get<float>());
        else
            fail(at(path, "value"), "expected a number 0-100");
    }
    if (auto v = choice(j, "direction", path, {"left", "right"}))
        b.setDirection(*v == 0 ? LoadingBar::Direction::Left : LoadingBar::Direction::Right);
}

void Builder::applyCheckBox(const Json& j, Widget& w, const std::string& path) {
    auto& c = static_cast<CheckBox&>(w);
    // Called even when no image key is present, with empty names for the absent ones. C++ leaves
    // the order of the arguments open, so the errors of these four keys may come in a different
    // order than written.
    c.loadTextures(text(j, "image", path).value_or(""), text(j, "crossImage", path).value_or(""),
                   text(j, "disabledImage", path).value_or(""), text(j, "disabledCrossImage", path).value_or(""));
    if (auto v = boolean(j, "selected", path)) c.setSelected(*v);
}

// Guards g_misses; the three functions that touch the list each take it.
std::mutex g_missesMutex;
std::vector<LookupMiss> g_misses;

} // namespace

// --- reader ---

LayoutFormat LayoutReader::formatForName(std::string_view name) {
    // Looks for the ending anywhere in the name, so "menu.json.txt" counts as text too. The test
    // minds upper and lower case, which is why ".ExportJson" needs one of its own. Other names are
    // taken as binary.
    return name.find(".json") != std::string_view::npos || name.find(".ExportJson") != std::string_view::npos
               ? LayoutFormat::Text
               : LayoutFormat::Binary;
}

// The root is never null. After an error it is an empty Layout and the half-built tree is dropped,
// so callers never get a widget with parts missing.
LayoutReader::Result LayoutReader::build(const Json& tree, const std::string& label) {
    Builder b(label);
    // The root has an empty path, so its keys are shown as "/size" and the like.
    WidgetPtr root = b.node(tree, "", 0);
    if (!b.errors.empty() || !root) return {Layout::create(), std::move(b.errors)};
    return {root, {}};
}

LayoutReader::Result LayoutReader::read(std::string_view bytes, LayoutFormat format, const std::string& label) {
    Json tree;
    if (format == LayoutFormat::Text) {
        // The last argument turns exceptions off: bad input gives a discarded value, which is
        // tested below for both formats.
        tree = Json::parse(bytes, nullptr, false);
    } else {
        try {
            // Strict mode, so bytes left over after the value count as a failure. Exceptions are
            // off here as well, and one that still comes is turned into the same discarded value.
            tree = Json::from_cbor(bytes, true, false);
        } catch (const Json::exception&) {
            tree = Json(Json::value_t::discarded);
        }
    }
    if (tree.is_discarded()) {
        // A discarded value does not say why, so the input is parsed a second time just for the
        // reason. Good files do not pay for it.
        ParseFailure why;
        try {
            Json::sax_parse(bytes, &why,
                            format == LayoutFormat::Text ? Json::input_format_t::json : Json::input_format_t::cbor);
        } catch (const Json::exception&) {
            // the reason stays unknown; the failure itself is reported below
        }
        std::string what = format == LayoutFormat::Text ? "not valid JSON" : "not a valid binary layout";
        if (!why.message.empty()) what += ": " + why.message;
        return {Layout::create(), {label + ": " + what}};
    }
    return build(tree, label);
}

// Does the full work of load(), widgets included, and keeps only the errors. An empty list means
// that load() would give the real tree.
std::vector<std::string> LayoutReader::validate(const std::string& fileName) {
    auto bytes = FileUtils::getInstance().getStringFromFile(fileName);
    if (!bytes) return {fileName + ": not found"};
    return read(*bytes, formatForName(fileName), fileName).errors;
}

// Never returns null: a missing or faulty file gives an empty Layout, and the reasons go to the
// log.
WidgetPtr LayoutReader::load(const std::string& fileName) {
    auto bytes = FileUtils::getInstance().getStringFromFile(fileName);
    if (!bytes) {
        logInfo("LayoutReader: %s: not found", fileName.c_str());
        return Layout::create();
    }
    Result r = read(*bytes, formatForName(fileName), fileName);
    for (auto& e : r.errors)
        logInfo("LayoutReader: %s", e.c_str());
    return r.root;
}

// Writes the form read() takes as Binary. The tree is not checked, so a faulty layout shows only
// when it is read.
std::vector<uint8_t> LayoutReader::encodeBinary(const Json& tree) {
    return Json::to_cbor(tree);
}

// --- lookups ---

std::vector<LookupMiss> lookupMisses() {
    // The list is copied under the lock, so the caller can go through it while others record more.
    std::lock_guard lock(g_missesMutex);
    return g_misses;
}

void clearLookupMisses() {
    std::lock_guard lock(g_missesMutex);
    g_misses.clear();
}

void recordLookupMiss(std::string_view layoutFile, std::string_view name, std::string problem) {
    // The views need not end in a null character, so they are printed with their lengths. Logging
    // is done before the lock is taken, which keeps the lock short.
    logInfo("%.*s: widget \"%.*s\" %s", int(layoutFile.size()), layoutFile.data(), int(name.size()), name.data(),
            problem.c_str());
    std::lock_guard lock(g_missesMutex);
    // The views are copied into strings because the list outlives them. problem is moved only now,
    // after the log line has used it.
    g_misses.push_back({std::string(layoutFile), std::string(name), std::move(problem)});
}

} // namespace engine::ui

namespace engine::ui {

namespace {
// In seekWidgetByName's order: a node before its children, children in draw order.
void indexTree(const NodePtr& node, std::unordered_map<std::string, WidgetPtr>& byName) {
    if (!node) return;
    // emplace() keeps the entry that is there, so of two widgets with one name the first is found,
    // the same one seekWidgetByName would give. Widgets without a name are left out, but their
    // children are still visited.
    if (auto w = std::dynamic_pointer_cast<Widget>(node); w && !w->getName().empty()) byName.emplace(w->getName(), w);
    for (const auto& child : node->getChildren())
        indexTree(child, byName);
}
} // namespace

// Walks the tree once, as it stands now, so lookups need no further search. The index shares
// ownership of the widgets it lists and keeps them alive.
WidgetIndex::WidgetIndex(const NodePtr& root, std::string layoutFile) : root_(root), file_(std::move(layoutFile)) {
    indexTree(root_, byName_);
}

} // namespace engine::ui
