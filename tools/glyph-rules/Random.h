#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace rules {

// Random numbers that depend on nothing but the seed. The standard distributions differ from one library to the next.
class Random {
public:
    explicit Random(std::initializer_list<uint64_t> seeds) {
        for (const uint64_t seed : seeds) m_state = Next() ^ seed;
    }

    uint64_t Next() {
        uint64_t z = m_state += 0x9e3779b97f4a7c15;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }

    size_t Below(size_t count) { return Next() % count; }
    double Between(double low, double high) { return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1p-53; }
    // Evenly spread over the logarithm, as sizes are.
    double Scale(double low, double high) { return low * std::pow(high / low, Between(0, 1)); }
    bool Chance(double probability) { return Between(0, 1) < probability; }

    // Nearly normal, with a deviation of 1.
    float Bell() {
        const uint64_t bits = Next();
        const auto sum = (bits & 0xffff) + (bits >> 16 & 0xffff) + (bits >> 32 & 0xffff) + (bits >> 48);
        return (static_cast<float>(sum) - 131070.0f) / 37837.0f;
    }

    template <class Range>
    const auto& Pick(const Range& range) {
        return range[Below(std::size(range))];
    }

private:
    uint64_t m_state = 0;
};

}  // namespace rules
