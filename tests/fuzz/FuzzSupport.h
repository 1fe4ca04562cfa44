#pragma once
// What the fuzz targets of this folder share.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The input read as a stream of choices; past its end every read is 0, so a short input still makes a
// whole case.
struct ByteReader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t u8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    int pick(int k) { return u8() % k; }
    // A table figure: small whole numbers, fractions, the extremes a table may hold, any finite double.
    double number() {
        switch (pick(8)) {
        case 0:
            return pick(40) - 5;
        case 1:
            return u8() / 100.0;
        case 2:
            return 1e300;
        case 3:
            return -1e300;
        case 4:
            return 0;
        case 5: {
            double d = 0;
            std::uint8_t raw[8];
            for (auto& b : raw)
                b = u8();
            std::memcpy(&d, raw, sizeof d);
            return std::isfinite(d) ? d : 0;
        }
        case 6:
            return 1 + u8() / 50.0;
        default:
            return u8() * 10.0;
        }
    }
};

} // namespace fuzzsupport
