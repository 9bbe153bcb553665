#pragma once

#include <cstdint>

using DWORD = uint32_t;

namespace orvand::pal {

// A colour as it lies in memory, in four-byte rasters and in palettes.
struct tagRGBQUAD {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;

    friend constexpr bool operator==(const tagRGBQUAD&, const tagRGBQUAD&) = default;
};
static_assert(sizeof(tagRGBQUAD) == 4);

}  // namespace orvand::pal
