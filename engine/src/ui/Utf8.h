#pragma once
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Length in bytes of the code point starting at s[i] (a stray byte counts as one).
inline size_t codePointBytes(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) return 1;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

inline size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += codePointBytes(s, i))
        ++n;
    return n;
}

// The first n code points.
inline std::string_view prefix(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; --n)
        i += codePointBytes(s, i);
    return s.substr(0, i);
}

// Byte offset of the last code point (s.size() when empty).
inline size_t lastCodePointStart(std::string_view s) {
    size_t last = s.size();
    for (size_t i = 0; i < s.size(); i += codePointBytes(s, i))
        last = i;
    return last;
}

} // namespace engine::ui::utf8
