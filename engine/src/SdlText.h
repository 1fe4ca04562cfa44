#pragma once
// Text on SDL_ttf, shared by the window back end's drawing and its metrics so
// that both break lines by the same rule.
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

// Calls f(codePoint, bytes) for each UTF-8 sequence; a malformed byte counts as U+FFFD.
template <class F> void forEachCodePoint(std::string_view s, F f) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = 0xFFFD;
        if (len == 0 || i + len > s.size()) {
            len = 1;
        } else {
            cp = len == 1 ? c : c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        f(cp, s.substr(i, len));
        i += len;
    }
}

inline int pointSize(float fontSize) {
    long p = std::lround(fontSize);
    return p < 1 ? 1 : int(p);
}

// Open fonts by (file, size, outline), least recently used closed first. A font
// name that is not a readable font file stands for the default font.
class FontCache {
public:
    FontCache(bool ttfReady, std::string defaultPath, size_t capacity = 32);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font file a style's font name stands for.
    std::string resolve(const std::string& fontName);
    // The font at that size, the default font when the file cannot be opened, nullptr when neither opens.
    // The pointer stays valid until the next call.
    TTF_Font* get(const std::string& path, int ptSize, int outline);
    bool defaultAvailable();

private:
    TTF_Font* open(const std::string& path, int ptSize, int outline);

    bool ready_;
    std::string default_;
    size_t capacity_;
    struct Entry {
        std::string key;
        TTF_Font* font;
    };
    std::list<Entry> lru_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, std::string> resolved_;
    std::unordered_set<std::string> unreadable_;
};

int textWidth(TTF_Font* font, const std::string& utf8);

// Greedy line breaking at maxWidth (<= 0: only at newlines). Lines break at spaces
// and between CJK characters; closing punctuation stays with the character before
// it; a word wider than a line is cut between characters.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& utf8, float maxWidth);

class SdlTextMetrics : public TextMetrics {
public:
    explicit SdlTextMetrics(FontCache& fonts) : fonts_(fonts) {}
    Size measure(const std::string& utf8, const TextStyle& style, float maxWidth) override;

private:
    FontCache& fonts_;
    FixedTextMetrics fallback_;
};

} // namespace engine
