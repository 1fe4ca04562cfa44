#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Debug lines print only while the switch is on; errors always go to the sink.
void setDebugLogEnabled(bool on);
bool isDebugLogEnabled();

// Where log lines go (stderr by default). Tests install a sink to read them.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);
void logLine(std::string_view line);

// printf-style debug line, printed only when the debug switch is on.
void debugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// printf-style line printed always (warnings about data, failed files).
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes 40 dashes, the error text, a stack trace where available, the dashes
// again, and returns the error text.
std::string reportError(std::string_view error);

} // namespace engine
