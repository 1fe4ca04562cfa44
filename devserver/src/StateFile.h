#pragma once
#include <string>

namespace devserver {

// False with an empty `error` when the file does not exist.
bool readFile(const std::string& path, std::string& text, std::string& error);

// Writes a temporary file beside `path`, flushes it to the disk and renames it
// over `path`, so a crash leaves either the old or the new contents.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

// Renames `path` to a free name "<path>.bad-<seconds>[-n]" and reports it in `movedTo`.
bool moveAside(const std::string& path, std::string& movedTo, std::string& error);

} // namespace devserver
