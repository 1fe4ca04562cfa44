/*
 * Supplies the current time and random numbers through process-wide state. clock() reads whichever
 * Clock was installed last, a SystemClock by default, and the random functions share one generator
 * that reseedRandom() restarts.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace engine {
namespace {

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> installed = std::make_shared<SystemClock>();
    return installed;
}

} // namespace

int64_t SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::wallTime() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t FakeClock::wallSeconds() const {
    // floor() takes -0.5 to -1, where a bare cast would give 0.
    return static_cast<int64_t>(std::floor(now_));
}

Clock& clock() {
    return *installedClock();
}

void installClock(std::shared_ptr<Clock> clock) {
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::mt19937& randomEngine() {
    // Default-seeded, so each run draws the same sequence until something reseeds it.
    static std::mt19937 engine;
    return engine;
}

void reseedRandom(uint32_t seed) {
    randomEngine().seed(seed);
}

void reseedRandomFromClock() {
    reseedRandom(static_cast<uint32_t>(clock().wallSeconds()));
}

int randomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

double random01() {
    // 53 random bits over 2^53: exactly representable, so the result cannot round up to 1 (the standard
    // distributions may, on some libraries).
    std::mt19937& e = randomEngine();
    // Two statements fix the order of the draws; within one expression it would be unspecified,
    // and so would the result for a given seed.
    const uint64_t high = e() >> 5; // 27 bits
    const uint64_t low = e() >> 6;  // 26 bits
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

} // namespace engine
