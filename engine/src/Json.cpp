#include "engine/Json.h"

#include <fstream>
#include <sstream>

namespace engine {
std::optional<Json> parseJson(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}
Json readJsonFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (ok) *ok = false;
        return Json();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = parseJson(ss.str());
    if (ok) *ok = j.has_value();
    return j ? *j : Json();
}
} // namespace engine
