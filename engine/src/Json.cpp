#include "engine/Json.h"

#include "engine/FileUtils.h"

namespace engine {

std::optional<Json> parseJson(std::string_view text) {
    try {
        Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        // The non-throwing parser only throws on allocation failure; treat it as a failed parse.
        return std::nullopt;
    }
}

Json readJsonFile(const std::string& path, bool* ok) {
    if (ok) *ok = false;
    std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(path);
    if (!text) return Json();
    std::optional<Json> value = parseJson(*text);
    if (!value) return Json();
    if (ok) *ok = true;
    return std::move(*value);
}

} // namespace engine
