#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their members in document order: some readers decide by the order of a reply's members.
using Json = nlohmann::ordered_json;

// Parses untrusted text without throwing; nullopt when the text is not one complete JSON value.
std::optional<Json> parseJson(std::string_view text);

// Reads and parses a file found through FileUtils (a bare name goes through the search paths).
// A missing, unreadable or malformed file gives a null Json and sets *ok to false.
Json readJsonFile(const std::string& path, bool* ok = nullptr);

} // namespace engine
