#pragma once
#include <cstdint>
#include <memory>
#include <random>

namespace engine {

// Wall-clock time. The engine reads it through clock(), so tests can install a FakeClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Whole seconds since the epoch (rounded down).
    virtual int64_t wallSeconds() const = 0;
    // Seconds since the epoch, fractional.
    virtual double wallTime() const = 0;
};

class SystemClock : public Clock {
public:
    int64_t wallSeconds() const override;
    double wallTime() const override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 1'700'000'000.0) : now_(start) {}
    void set(double t) { now_ = t; }
    void advance(double seconds) { now_ += seconds; }
    int64_t wallSeconds() const override;
    double wallTime() const override { return now_; }

private:
    double now_;
};

// The installed clock (the system clock until one is installed). The reference stays valid until the next
// installClock.
Clock& clock();
// nullptr restores the system clock.
void installClock(std::shared_ptr<Clock> clock);

// The process-wide generator. It starts from std::mt19937's default seed; the game reseeds where it needs to.
std::mt19937& randomEngine();
void reseedRandom(uint32_t seed);
// Seeds with clock().wallSeconds().
void reseedRandomFromClock();
// Uniform in [lo, hi], both ends included; the bounds may come in either order.
int randomInt(int lo, int hi);
// Uniform in [0, 1); never 1.
double random01();

} // namespace engine
