#pragma once
#include <atomic>
#include <cstdint>

namespace devserver {

// The server's own notion of now, in whole seconds since the epoch. Real time
// unless a test has set it; a set clock stands still until moved again.
class ServerClock {
public:
    std::int64_t now() const;
    void set(std::int64_t seconds);
    void advance(std::int64_t seconds);
    void useRealTime();

private:
    std::atomic<bool> fixed_{false};
    std::atomic<std::int64_t> seconds_{0};
};

} // namespace devserver
