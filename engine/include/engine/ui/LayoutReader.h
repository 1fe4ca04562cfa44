#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Json.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class LayoutFormat { Text, Binary };

// Builds widget trees from layout files (the schema is in res/ui/README.md).
// The text form is JSON; the binary form is the same tree as CBOR, written by
// tools/layout-compile. A layout is all or nothing: any problem (an unknown
// key, a wrong type, an unknown widget kind) is reported with the file name
// and the path inside the tree, e.g.
//   ui/foo.json: /children/2/fontSize: expected a number
// and the result is an empty Layout.
class LayoutReader {
public:
    struct Result {
        WidgetPtr root; // never null: an empty Layout when there are errors
        std::vector<std::string> errors;
    };

    // Text for names containing ".json" or ".ExportJson", binary for any other.
    static LayoutFormat formatForName(std::string_view fileName);
    // Reads a file found through the search paths, by the format of its name.
    // Never null; each problem is logged.
    static WidgetPtr load(const std::string& fileName);
    // The problems of a file (empty when it loads cleanly); nothing is logged.
    static std::vector<std::string> validate(const std::string& fileName);
    // From a file's bytes; label names the file in messages. Nothing is logged.
    static Result read(std::string_view bytes, LayoutFormat format, const std::string& label);
    // From a parsed tree. Nothing is logged.
    static Result build(const Json& tree, const std::string& label);
    // The binary form of a tree.
    static std::vector<uint8_t> encodeBinary(const Json& tree);
};

// A widget that code looked up by name and the layout did not have (or had as
// another kind).
struct LookupMiss {
    std::string layoutFile;
    std::string name;
    std::string problem; // "missing", or "is a Button, not a Text"
    bool operator==(const LookupMiss&) const = default;
};
// Every miss since the last clear, process-wide, in order.
std::vector<LookupMiss> lookupMisses();
void clearLookupMisses();
// Logs and records a miss.
void recordLookupMiss(std::string_view layoutFile, std::string_view name, std::string problem);

// The one way code finds a widget of a loaded layout: the first widget named
// name under root (root included) that is a T. A miss is logged with the
// layout file and recorded, and answered by a detached T (so a caller never
// crashes on it), named as asked.
template <class T = Widget>
std::shared_ptr<T> findWidget(const NodePtr& root, std::string_view name, std::string_view layoutFile) {
    WidgetPtr found = Helper::seekWidgetByName(root, name);
    if (auto typed = std::dynamic_pointer_cast<T>(found)) return typed;
    auto stand_in = std::make_shared<T>();
    stand_in->setName(std::string(name));
    recordLookupMiss(layoutFile, name,
                     found ? std::string("is a ") + found->getTypeName() + ", not a " + stand_in->getTypeName()
                           : std::string("missing"));
    return stand_in;
}

// The widgets of one tree by name, for code that looks many names up in the same tree (the rows of a list):
// the answers of findWidget, found in one walk. Built after the tree has its shape; a name found twice
// answers with the first found, as findWidget does.
class WidgetIndex {
public:
    WidgetIndex(const NodePtr& root, std::string layoutFile);
    template <class T = Widget> std::shared_ptr<T> find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        if (it != byName_.end())
            if (auto typed = std::dynamic_pointer_cast<T>(it->second)) return typed;
        return findWidget<T>(root_, name, file_);
    }

private:
    NodePtr root_;
    std::string file_;
    std::unordered_map<std::string, WidgetPtr> byName_;
};

} // namespace engine::ui
