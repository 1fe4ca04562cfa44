#pragma once
// Interim: replaced by the services branch (same API).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
using Json = nlohmann::ordered_json;
std::optional<Json> parseJson(std::string_view text);
Json readJsonFile(const std::string& path, bool* ok = nullptr);
} // namespace engine
