#pragma once
// What the fuzz targets of this folder share.
#include <vector>

#include "engine/HttpClient.h"

namespace fuzzsupport {

// For a target that keeps the game's state from one input to the next, as the
// game keeps it from one reply to the next: nearly every input then ends with
// more allocations than it began with, and libFuzzer would run it again and scan
// the whole heap for leaks after each one (ten times the input's own work).
// LeakSanitizer still checks the whole run when the process ends.
inline void withoutPerInputLeakChecks(int* argc, char*** argv) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(const_cast<char*>("-detect_leaks=0"));
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
}

// Requests go nowhere: each fails as a lost connection at the next poll, with no socket opened.
inline void requestsGoNowhere() {
    engine::HttpClient::getInstance().setResponder([](const std::string&, const std::string&) {
        engine::HttpResponse response;
        response.error = "no server while fuzzing";
        return response;
    });
}

} // namespace fuzzsupport
