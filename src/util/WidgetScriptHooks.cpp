/*
 * Gives the script runner three callbacks that tell a widget's type by dynamic_cast: one reads
 * text, one inserts text into a TextField and one empties a TextField. A null node or one of
 * another type yields nullopt or false, which a caller can tell apart from an empty string.
 */
#include "util/WidgetScriptHooks.h"

#include <cstddef>

#include "engine/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

void registerWidgetScriptHooks(engine::ScriptRunner& runner) {
    runner.setTextAccessor([](engine::Node* node) -> std::optional<std::string> {
        if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
        if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(node)) return atlas->getString();
        if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) return field->getString();
        if (auto* button = dynamic_cast<engine::ui::Button*>(node)) return button->getTitleText();
        return std::nullopt;
    });
    runner.setTextInput([](engine::Node* node, const std::string& text) {
        auto* field = dynamic_cast<engine::ui::TextField*>(node);
        if (!field) return false;
        field->insertText(text);
        return true;
    });
    // Key by key, so that the screen's listeners see each erasure as they see typing.
    runner.setTextClear([](engine::Node* node) {
        auto* field = dynamic_cast<engine::ui::TextField*>(node);
        if (!field) return false;
        while (!field->getString().empty()) {
            const std::size_t before = field->getString().size();
            field->deleteBackward();
            if (field->getString().size() >= before) break; // nothing more it will erase
        }
        // True says that the node is a TextField, not that its text is now empty: the loop also
        // ends when a deletion no longer shortens it.
        return true;
    });
}
