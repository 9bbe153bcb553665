#pragma once

#include <cstddef>
#include <cstdint>

// Rows of palette indices of 1, 2, 4 or 8 bits, the leftmost pixel in the highest bits of its byte.
namespace pictrix {

inline uint8_t IndexAt(const uint8_t* row, size_t x, uint32_t bpp) {
    const size_t bit = x * bpp;
    return static_cast<uint8_t>((row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1));
}

inline void SetIndexAt(uint8_t* row, size_t x, uint32_t bpp, uint8_t index) {
    const size_t bit = x * bpp;
    const size_t shift = 8 - bpp - bit % 8;
    const uint32_t mask = ((1u << bpp) - 1) << shift;
    row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((uint32_t{index} << shift) & mask));
}

}  // namespace pictrix
