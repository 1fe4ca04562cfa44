/*
 * Supplies fonts and text measurement on top of SDL_ttf. FontCache turns a font name into a file
 * path, then hands out open fonts from a least-recently-used list, falling back to the default
 * font when the requested one cannot be used. breakLines splits text at newlines and wraps each
 * paragraph by measuring the units that splitUnits produces. SdlTextMetrics::measure joins the
 * two: it resolves the name, gets the font, breaks the lines and sizes the block from the widest
 * line and the line count.
 */
#include "SdlText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// Room for at least two fonts means that opening a second one does not close the one fetched just
// before it.
FontCache::FontCache(bool ttfReady, std::string defaultPath, size_t capacity)
    : ready_(ttfReady), default_(std::move(defaultPath)), capacity_(std::max<size_t>(2, capacity)) {}

FontCache::~FontCache() {
    for (auto& e : lru_)
        TTF_CloseFont(e.font);
}

// The outcome for a name is remembered, fallback included, so the file search and the log message
// happen once per name. The extension is lower-cased before the test, so Title.TTF passes.
std::string FontCache::resolve(const std::string& fontName) {
    if (fontName.empty()) return default_;
    if (auto it = resolved_.find(fontName); it != resolved_.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(fontName);
    std::string ext = std::filesystem::path(full).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (full.empty() || (ext != ".ttf" && ext != ".ttc" && ext != ".otf")) {
        logInfo("font %s not found; the default font stands in", fontName.c_str());
        full = default_;
    }
    resolved_[fontName] = full;
    return full;
}

// The cache owns the returned font, and opening others later may close it, so callers must neither
// close nor keep it. Null means that fonts are not ready, the path is empty or the file has failed
// to open.
TTF_Font* FontCache::open(const std::string& path, int ptSize, int outline) {
    if (!ready_ || path.empty() || unreadable_.count(path)) return nullptr;
    // The outline is a setting on the font object itself, so size 24 plain and size 24 with
    // outline 2 need separate entries.
    std::string key = path + '|' + std::to_string(ptSize) + '|' + std::to_string(outline);
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node to the front and leaves the iterator stored in index_ valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->font;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), ptSize);
    if (!f) {
        logInfo("font %s cannot be opened: %s", path.c_str(), TTF_GetError());
        // One failure rules out the path for every size and outline, which avoids repeated
        // attempts and log lines.
        unreadable_.insert(path);
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    lru_.push_front({key, f});
    index_[key] = lru_.begin();
    while (lru_.size() > capacity_) {
        TTF_CloseFont(lru_.back().font);
        // The key lives in the list node, so the index entry must go before pop_back destroys it.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return f;
}

TTF_Font* FontCache::get(const std::string& path, int ptSize, int outline) {
    TTF_Font* f = open(path, ptSize, outline);
    if (!f && path != default_) f = open(default_, ptSize, outline);
    return f;
}

bool FontCache::defaultAvailable() {
    return open(default_, 12, 0) != nullptr;
}

int textWidth(TTF_Font* font, const std::string& utf8) {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero wide, so breakLines treats it as fitting.
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

namespace {

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}
// Scripts written without spaces: each character is a place to break.
bool isCjk(uint32_t cp) {
    // The range is open-ended, so emoji such as 0x1F600 also count; the replacement character
    // 0xFFFD is treated as part of a word.
    return cp >= 0x2E80 && cp != 0xFFFD;
}
bool isClosingPunct(uint32_t cp) {
    static constexpr uint32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                            0xFF09, 0x300B, 0x300D, 0x300F, 0x3011, 0x201D, 0x2019, 0x2026,
                                            ',',    '.',    '!',    '?',    ';',    ':',    ')'};
    return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

struct Unit {
    std::string text;
    bool space = false;
};

std::vector<Unit> splitUnits(std::string_view paragraph) {
    std::vector<Unit> units;
    enum class Kind { None, Word, Space, Cjk } last = Kind::None;
    forEachCodePoint(paragraph, [&](uint32_t cp, std::string_view bytes) {
        Kind k = isSpace(cp) ? Kind::Space : isCjk(cp) ? Kind::Cjk : Kind::Word;
        // Closing punctuation joins the unit before it so that wrapping does not put it at the
        // start of a line: "Hi, 世界。" becomes "Hi,", " ", "世" and "界。".
        bool glue = !units.empty() &&
                    ((k == last && k != Kind::Cjk) || (k != Kind::Space && last != Kind::Space && isClosingPunct(cp)));
        if (glue) {
            units.back().text += bytes;
        } else {
            units.push_back({std::string(bytes), k == Kind::Space});
        }
        last = k;
    });
    return units;
}

void rtrim(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
}

} // namespace

// Returns at least one line: empty text gives one empty line, and a trailing newline adds an empty
// last line. A maxWidth of zero or less turns wrapping off and leaves trailing spaces in place.
std::vector<std::string> breakLines(TTF_Font* font, const std::string& utf8, float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view paragraph(utf8.data() + start, (nl == std::string::npos ? utf8.size() : nl) - start);
        if (maxWidth <= 0 || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            bool wrapped = false;
            auto flush = [&] {
                rtrim(line);
                lines.push_back(std::move(line));
                // A moved-from string has unspecified contents, so it is cleared before reuse.
                line.clear();
                wrapped = true;
            };
            for (auto& u : splitUnits(paragraph)) {
                if (u.space && line.empty() && wrapped) continue; // a wrapped line starts at its first word
                // With room for four equal-width characters, "aa bbb" takes "aa" and the space,
                // then "bbb" would make six; "aa" is flushed without its space and "bbb" starts
                // the next line.
                if (float(textWidth(font, line + u.text)) <= maxWidth) {
                    line += u.text;
                    continue;
                }
                if (u.space) {
                    flush();
                    continue;
                }
                // Trimming a copy shows whether the line holds more than spaces, without losing
                // those spaces for the character cut below.
                std::string trimmed = line;
                rtrim(trimmed);
                if (!trimmed.empty()) flush();
                if (float(textWidth(font, u.text)) <= maxWidth) {
                    line = u.text;
                    continue;
                }
                // Wider than a whole line: cut it between characters.
                forEachCodePoint(u.text, [&](uint32_t, std::string_view bytes) {
                    std::string next = line + std::string(bytes);
                    // An empty line accepts its first character whatever the width, so even a
                    // character wider than maxWidth gets placed.
                    if (!line.empty() && float(textWidth(font, next)) > maxWidth) {
                        flush();
                        line = std::string(bytes);
                    } else {
                        line = std::move(next);
                    }
                });
            }
            rtrim(line);
            lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Size SdlTextMetrics::measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
    if (utf8.empty()) return {};
    TTF_Font* font = fonts_.get(fonts_.resolve(style.fontName), pointSize(style.fontSize), 0);
    if (!font) return fallback_.measure(utf8, style, maxWidth);
    auto lines = breakLines(font, utf8, maxWidth);
    int widest = 0;
    for (auto& l : lines)
        widest = std::max(widest, textWidth(font, l));
    // Height uses the font's line spacing: three lines with a skip of 20 give 60.
    return {float(widest), float(lines.size()) * float(TTF_FontLineSkip(font))};
}

} // namespace engine
