#pragma once
// SHA-256 digests as lower-case hex: how the data check tells whether a generated file
// still matches what its generator recorded.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string sha256Hex(std::string_view bytes);

// The digest of a file's bytes; nullopt when it cannot be read.
std::optional<std::string> sha256FileHex(const std::string& path);

} // namespace engine
