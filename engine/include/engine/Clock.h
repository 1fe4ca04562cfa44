#pragma once
// Interim: replaced by the services branch (same API).
#include <cstdint>
#include <memory>
#include <random>

namespace engine {
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t wallSeconds() const = 0;
    virtual double wallTime() const = 0;
};
Clock& clock();
void installClock(std::shared_ptr<Clock>);
class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 1'700'000'000.0) : t_(start) {}
    void set(double t) { t_ = t; }
    void advance(double s) { t_ += s; }
    int64_t wallSeconds() const override { return static_cast<int64_t>(t_); }
    double wallTime() const override { return t_; }

private:
    double t_;
};
std::mt19937& randomEngine();
void reseedRandom(uint32_t seed);
void reseedRandomFromClock();
int randomInt(int lo, int hi);
double random01();
} // namespace engine
