#pragma once
#include <nlohmann/json.hpp>

namespace devserver {
// Objects keep their members in document order, as the client expects of replies.
using Json = nlohmann::ordered_json;
} // namespace devserver
