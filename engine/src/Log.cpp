/*
 * Formats messages and hands them to a replaceable sink, or to stderr when none is set. debugLog
 * is silent until enabled, while logInfo and reportError do not depend on that switch.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <execinfo.h>
#include <vector>

namespace engine {
namespace {
bool g_debugEnabled = false;
// Built on first use, so code that logs during static initialisation finds a constructed sink.
LogSink& sink() {
    static LogSink s;
    return s;
}
std::string vformat(const char* fmt, va_list args) {
    // The first pass only measures the length and uses up its argument list, so it gets the copy
    // and args stays fresh for the second.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}
} // namespace

void setDebugLogEnabled(bool on) { g_debugEnabled = on; }
bool isDebugLogEnabled() { return g_debugEnabled; }
void setLogSink(LogSink s) { sink() = std::move(s); }

void logLine(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void debugLog(const char* fmt, ...) {
    if (!g_debugEnabled) return;
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    logLine(line);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    logLine(line);
}

std::string reportError(std::string_view error) {
    const std::string dashes(40, '-');
    logLine(dashes);
    logLine(error);
    void* frames[64];
    int n = backtrace(frames, 64);
    if (char** symbols = backtrace_symbols(frames, n)) {
        // Frame 0 is reportError itself and is skipped.
        for (int i = 1; i < n; ++i) logLine(symbols[i]);
        // The symbols come in one allocated block, so a single free releases them.
        free(symbols);
    }
    logLine(dashes);
    return std::string(error);
}

} // namespace engine
