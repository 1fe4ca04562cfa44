/*
 * Turns a form-encoded request body into a JSON object. The "data" field is cut out and
 * percent-decoded first, then its nesting is measured before the parser sees it. Each failure on
 * that path ends in nullopt, so the caller cannot tell a missing field from bad JSON.
 */
#include "devserver/RequestBody.h"

namespace devserver {
namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::string formDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        // Both digits must lie inside the text. A cut-off or non-hex escape falls through and is
        // copied as it stands: "%41" becomes "A" (4 * 16 + 1 = 65), while "%4" stays "%4".
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::optional<std::string> formField(std::string_view body, std::string_view name) {
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        // Names are compared decoded, and the first match wins. Without '=' the whole pair is the
        // name, and the field counts as present but empty.
        if (formDecode(pair.substr(0, eq)) != name) continue;
        return eq == std::string_view::npos ? std::string{} : formDecode(pair.substr(eq + 1));
    }
    return std::nullopt;
}

// Brackets inside strings do not count, and a stray closer at depth 0 is ignored because the
// unsigned counter would wrap. With maxDepth 2, "[[[" fails at the third bracket.
bool jsonDepthWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<Json> parseJson(std::string_view text) {
    if (!jsonDepthWithin(text, kMaxJsonDepth)) return std::nullopt;
    // The last argument turns exceptions off, so a syntax error yields a discarded value instead.
    Json value = Json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<Json> decodeRequestBody(std::string_view body) {
    std::optional<std::string> field = formField(body, "data");
    if (!field) return std::nullopt;
    std::optional<Json> value = parseJson(*field);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

} // namespace devserver
