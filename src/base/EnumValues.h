#pragma once
// Enumerations that configuration tables fill are contracts by number; each one
// lists its defined values (kValues) so that readers and the data check can tell
// a defined value from a stray one.
#include <algorithm>
#include <array>
#include <cstddef>

template <std::size_t N> constexpr bool enumHasValue(const std::array<int, N>& values, int v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}
