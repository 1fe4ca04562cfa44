/*
 * Tells the time in whole seconds, either from the system clock or from a set value that stands
 * still.
 */
#include "devserver/ServerClock.h"

#include <chrono>

namespace devserver {
namespace {
std::int64_t realNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

std::int64_t ServerClock::now() const {
    return fixed_ ? seconds_.load() : realNow();
}

void ServerClock::set(std::int64_t seconds) {
    seconds_ = seconds;
    fixed_ = true;
}

// Called on real time, this also freezes the clock at the shifted value.
void ServerClock::advance(std::int64_t seconds) {
    set(now() + seconds);
}

void ServerClock::useRealTime() {
    fixed_ = false;
}

} // namespace devserver
