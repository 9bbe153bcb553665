#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Every fuzzer's entry point, which the replay driver calls as libFuzzer would.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Draws choices from the fuzzer's bytes, front to back. Once they are used up every choice is the lowest, so any input
// has a meaning and a short one stays short to run.
class FuzzInput {
public:
    explicit FuzzInput(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Empty() const { return m_next >= m_bytes.size(); }

    uint8_t Byte() { return Empty() ? 0 : m_bytes[m_next++]; }

    uint32_t Word() {
        const uint32_t high = Byte();
        return high << 8 | Byte();
    }

    // Evenly enough from `low` to `high`, both included.
    uint32_t Range(uint32_t low, uint32_t high) {
        const uint32_t span = high - low + 1;
        return low + (span <= 256 ? Byte() % span : Word() % span);
    }

    bool Bit() { return (Byte() & 1) != 0; }

    template <typename T, size_t N>
    const T& Pick(const T (&choices)[N]) {
        return choices[Range(0, N - 1)];
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_next = 0;
};

}  // namespace fuzz
