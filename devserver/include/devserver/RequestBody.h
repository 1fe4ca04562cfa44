#pragma once
#include "devserver/Json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Requests are flat objects; anything nested deeper than this is refused
// before parsing, because copying or printing such a tree recurses.
inline constexpr std::size_t kMaxJsonDepth = 64;

// application/x-www-form-urlencoded value decoding: '+' is a space, %XX a
// byte, and a '%' without two hex digits after it stays as it is.
std::string formDecode(std::string_view text);

// The decoded value of the first field called `name` of a form body.
std::optional<std::string> formField(std::string_view body, std::string_view name);

// True when the brackets of `text` (outside strings) nest at most `maxDepth` deep.
bool jsonDepthWithin(std::string_view text, std::size_t maxDepth);

// Parses untrusted JSON text; nullopt when it is not JSON or nests too deep.
std::optional<Json> parseJson(std::string_view text);

// The JSON object in the `data` field of a request body; nullopt when the
// body has no such field or its value is not a JSON object.
std::optional<Json> decodeRequestBody(std::string_view body);

} // namespace devserver
