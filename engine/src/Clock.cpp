#include "engine/Clock.h"

#include <chrono>

namespace engine {
namespace {
class SystemClock : public Clock {
public:
    int64_t wallSeconds() const override { return static_cast<int64_t>(wallTime()); }
    double wallTime() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};
std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}
} // namespace
Clock& clock() { return *installed(); }
void installClock(std::shared_ptr<Clock> c) { installed() = c ? std::move(c) : std::make_shared<SystemClock>(); }
std::mt19937& randomEngine() {
    static std::mt19937 g(5489u);
    return g;
}
void reseedRandom(uint32_t seed) { randomEngine().seed(seed); }
void reseedRandomFromClock() { reseedRandom(static_cast<uint32_t>(clock().wallSeconds())); }
int randomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(randomEngine()); }
double random01() { return std::uniform_real_distribution<double>(0.0, 1.0)(randomEngine()); }
} // namespace engine
