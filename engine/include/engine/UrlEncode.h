#pragma once
#include <string>
#include <string_view>

namespace engine {

// Encodes text as the value of an application/x-www-form-urlencoded field:
// A-Z a-z 0-9 - _ . ~ stay as they are, every other byte (each byte of a UTF-8
// sequence on its own) becomes %XX with upper-case hex digits.
std::string formEncode(std::string_view text);

// The reverse: '+' is a space and %XX a byte. A '%' not followed by two hex
// digits is kept as it is, so that a stray percent sign survives.
std::string formDecode(std::string_view text);

} // namespace engine
