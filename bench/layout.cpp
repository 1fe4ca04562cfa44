// Loading a 300-widget layout (target: under 2 ms) and cloning it (target: under 0.5 ms).
// The figures that count are those of the release preset.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

// This is the total for the whole tree, root included. Changing it changes how many panels there
// are and how full the last one is; the full panels before it keep their make-up.
constexpr int kWidgets = 300;

// A screen-like tree: panels holding lists of buttons, texts, 9-slice boxes,
// inputs, bars, boxes and digits, plus a page view.
Json makeLayout() {
    // Starts at 1 because the root already exists and does not go through add().
    int count = 1;
    Json root = {{"type", "Layout"}, {"name", "root"}, {"size", {720, 1280}}, {"children", Json::array()}};
    // Appends a child and returns a pointer to it inside the parent's array. Another add to the
    // same parent may move that array, so the pointer holds only until then. The order below
    // respects this: the list gets its buttons before the panel gets anything more, and a panel is
    // finished before the root gets the next one.
    auto add = [&](Json& parent, Json child) {
        ++count;
        parent["children"].push_back(std::move(child));
        return &parent["children"].back();
    };
    // The first round adds 30 widgets: panel, list, 8 buttons, 6 texts, 5 icons, 4 single widgets
    // and a page view with 4 pages. A later full round adds 25. The count is thus 31 after the
    // first round and 281 after the eleventh; the twelfth reaches 297 with its texts and stops at
    // 300 after three icons.
    for (int p = 0; count < kWidgets; ++p) {
        Json* panel = add(root, {{"type", "Layout"},
                                 {"name", "panel_" + std::to_string(p)},
                                 {"size", {700, 120}},
                                 {"position", {10, 10 + p * 120}},
                                 {"image", "ui/common/panel.png"},
                                 {"scale9", true},
                                 {"capInsets", {10, 10, 20, 20}},
                                 {"children", Json::array()}});
        Json* list = add(*panel, {{"type", "ListView"},
                                  {"name", "list"},
                                  {"size", {300, 100}},
                                  {"itemMargin", 4},
                                  {"children", Json::array()}});
        for (int i = 0; i < 8 && count < kWidgets; ++i)
            add(*list, {{"type", "Button"},
                        {"name", "item_" + std::to_string(i)},
                        {"tag", i},
                        {"size", {280, 40}},
                        {"image", "ui/common/btn.png"},
                        {"pressedImage", "ui/common/btn_down.png"},
                        {"text", "按钮"},
                        {"fontSize", 22}});
        for (int i = 0; i < 6 && count < kWidgets; ++i)
            add(*panel, {{"type", "Text"},
                         {"name", "label_" + std::to_string(i)},
                         {"text", "等级 " + std::to_string(i)},
                         {"fontSize", 20},
                         {"textColor", {255, 230, 200}},
                         {"position", {320 + i * 60, 90}},
                         {"outline", {{"color", {0, 0, 0}}, {"size", 1}}}});
        for (int i = 0; i < 5 && count < kWidgets; ++i)
            add(*panel, {{"type", "ImageView"},
                         {"name", "icon_" + std::to_string(i)},
                         {"image", "ui/icons/a.png"},
                         {"scale9", true},
                         {"size", {50, 50}},
                         {"position", {320 + i * 60, 40}}});
        if (count < kWidgets)
            add(*panel, {{"type", "TextField"},
                         {"name", "input"},
                         {"placeholder", "请输入"},
                         {"maxLength", 12},
                         {"size", {200, 30}}});
        if (count < kWidgets)
            add(*panel, {{"type", "LoadingBar"}, {"name", "bar"}, {"image", "ui/common/bar.png"}, {"value", 50}});
        if (count < kWidgets)
            add(*panel, {{"type", "CheckBox"},
                         {"name", "check"},
                         {"image", "ui/common/cb.png"},
                         {"crossImage", "ui/common/cb_on.png"}});
        if (count < kWidgets)
            add(*panel, {{"type", "TextAtlas"},
                         {"name", "digits"},
                         {"text", "12345"},
                         {"image", "ui/digits.png"},
                         {"itemWidth", 18},
                         {"itemHeight", 24},
                         {"startChar", "0"}});
        if (count < kWidgets && p == 0) {
            Json* pages = add(
                *panel, {{"type", "PageView"}, {"name", "pages"}, {"size", {300, 100}}, {"children", Json::array()}});
            for (int i = 0; i < 4 && count < kWidgets; ++i)
                add(*pages, {{"type", "Layout"}, {"name", "page_" + std::to_string(i)}});
        }
    }
    return root;
}

// Counts w and the widgets below it. A child that is not a Widget is left out together with
// everything under it.
size_t countWidgets(const Widget& w) {
    size_t n = 1;
    const auto* scroll = dynamic_cast<const ScrollView*>(&w);
    auto walk = [&](const std::vector<NodePtr>& kids) {
        for (auto& c : kids)
            if (auto* cw = dynamic_cast<const Widget*>(c.get()); cw && (!scroll || c != scroll->getInnerContainer()))
                n += countWidgets(*cw);
    };
    // A scroll view's content hangs under its inner container, so it is counted from there. The
    // walk over the direct children then skips that container, which would otherwise bring the
    // content in a second time.
    if (scroll) walk(scroll->getInnerContainer()->getChildren());
    walk(w.getChildren());
    return n;
}

// Writes one tree in both formats, so the two load benchmarks read the same widgets. The files
// stay in the temporary directory and the next run overwrites them.
struct Files {
    std::string text, binary;
    Files() {
        auto dir = std::filesystem::temp_directory_path() / "velmora-bench-layout";
        std::filesystem::create_directories(dir);
        text = (dir / "screen.json").string();
        binary = (dir / "screen.csb").string();
        Json tree = makeLayout();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read back below.
        std::ofstream(text) << tree.dump();
        auto cbor = LayoutReader::encodeBinary(tree);
        std::ofstream(binary, std::ios::binary)
            .write(reinterpret_cast<const char*>(cbor.data()), static_cast<std::streamsize>(cbor.size()));
        WidgetPtr probe = LayoutReader::load(text);
        std::printf("layout fixture: %zu widgets\n", countWidgets(*probe));
    }
};

// The library may call a benchmark function several times to settle its iteration count; the
// static keeps the files from being written again.
const Files& files() {
    static Files f;
    return f;
}

void BM_LoadLayout(benchmark::State& state, const std::string Files::*file) {
    // Fetched ahead of the loop, so a first call that has to write the files is not timed.
    const std::string& name = files().*file;
    WidgetPtr root;
    for (auto _ : state) {
        root = LayoutReader::load(name);
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming(); // the tree's teardown is not part of loading it
        // Without this, the next assignment to root would release the old tree while the clock
        // runs.
        root.reset();
        state.ResumeTiming();
    }
    // Only printed beside the figure; a slower run does not fail.
    state.SetLabel("target < 2 ms");
}
BENCHMARK_CAPTURE(BM_LoadLayout, text, &Files::text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLayout, binary, &Files::binary)->Unit(benchmark::kMillisecond);

void BM_CloneLayout(benchmark::State& state) {
    // Loaded once, untimed; each pass clones this same tree.
    WidgetPtr root = LayoutReader::load(files().text);
    WidgetPtr copy;
    for (auto _ : state) {
        copy = root->clone();
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        // Dropped here for the same reason as the loaded tree above.
        copy.reset();
        state.ResumeTiming();
    }
    state.SetLabel("target < 0.5 ms");
}
BENCHMARK(BM_CloneLayout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
