#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

std::array<std::uint8_t, 32> sha256(std::string_view data);
// The digest as 64 lower-case hex digits.
std::string sha256Hex(std::string_view data);

} // namespace devserver
