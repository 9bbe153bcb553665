#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/PixelView.h"

// The inner loops that several steps share. Most of a page is flat paper, so work that can't be vectorised is done once
// for each block of equal pixels.
namespace pixels {

// A colour as the number 0xXXRRGGBB. Loops over such numbers vectorise better than loops over the channels.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t Packed(tagRGBQUAD color) { return std::bit_cast<uint32_t>(color); }
constexpr tagRGBQUAD Unpacked(uint32_t color) { return std::bit_cast<tagRGBQUAD>(color); }

// A pixel of either depth as a number, and back. GCC vectorises no loop that copies a tagRGBQUAD as a struct.
inline uint8_t Load(const uint8_t* pixel) { return *pixel; }
inline uint32_t Load(const tagRGBQUAD* pixel) {
    uint32_t color;
    std::memcpy(&color, pixel, sizeof color);
    return color;
}
inline void Store(uint8_t* pixel, uint8_t value) { *pixel = value; }
inline void Store(tagRGBQUAD* pixel, uint32_t color) { std::memcpy(pixel, &color, sizeof color); }

// TransformPixels for a conversion that takes and gives colours as numbers. The views are whole rasters of one size.
template <class From, class To, class Convert>
void TransformPacked(PixelView<From> source, PixelView<To> target, Convert convert) {
    const From* in = source.Pixels().data();
    for (To& out : target.Pixels()) Store(&out, convert(Load(in++)));
}

// Luma, with the weights split so that no sum needs more than 16 bits: eight pixels then fit into a vector.
constexpr uint8_t PackedLuma(uint32_t color) {
    const auto blueGreen = static_cast<uint16_t>(color);
    const uint16_t blue = blueGreen & 0xFF;
    const uint16_t green = blueGreen >> 8;
    const uint16_t red = static_cast<uint16_t>(color >> 16) & 0xFF;
    const auto fraction = static_cast<uint16_t>((306 - 256) * red + (601 - 512) * green + 117 * blue);
    return static_cast<uint8_t>(static_cast<uint16_t>(red + 2 * green + (fraction >> 8)) >> 2);
}

inline constexpr uint32_t kRgbBits = 0xFFFFFF;
inline constexpr uint32_t kPackedWhite = Packed(kWhite);
inline constexpr tagRGBQUAD kTransparentColor = GrayColor(kGrayTransparent);

// Keeps an opaque pixel from being taken for a transparent one.
constexpr uint8_t AvoidTransparent(uint8_t level) { return level == kGrayTransparent ? kGrayWhite : level; }
constexpr uint32_t AvoidTransparent(uint32_t color) {
    return (color & kRgbBits) == Packed(kTransparentColor) ? color | kPackedWhite : color;
}

inline constexpr size_t kBlockPixels = 32;

template <class Pixel>
bool IsFlatBlock(const Pixel* block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block);
    const auto wordAt = [bytes](size_t offset) {
        uint64_t word;
        std::memcpy(&word, bytes + offset, sizeof word);
        return word;
    };
    const uint64_t first = wordAt(0);
    uint64_t differences = first ^ std::rotl(first, 8 * sizeof(Pixel));
    for (size_t i = 0; i < kBlockPixels * sizeof(Pixel); i += sizeof first) differences |= first ^ wordAt(i);
    return differences == 0;
}

// Walks along a row in blocks, calling flat(begin, end) for those whose pixels are all equal and mixed(begin, end) for
// the rest.
template <class Pixel, class Flat, class Mixed>
void ForEachBlock(std::span<Pixel> row, Flat flat, Mixed mixed) {
    size_t x = 0;
    for (; x + kBlockPixels <= row.size(); x += kBlockPixels) {
        if (IsFlatBlock(row.data() + x))
            flat(x, x + kBlockPixels);
        else
            mixed(x, x + kBlockPixels);
    }
    mixed(x, row.size());
}

// TransformPixels for a costly conversion. The views are whole rasters of one size, and may be the same.
template <class From, class To, class Convert>
void MapPixels(PixelView<From> source, PixelView<To> target, Convert convert) {
    const From* in = source.Pixels().data();
    To* out = target.Pixels().data();
    ForEachBlock(
        source.Pixels(), [&](size_t begin, size_t end) { std::fill(out + begin, out + end, convert(in[begin])); },
        [&](size_t begin, size_t end) { std::transform(in + begin, in + end, out + begin, convert); });
}

// MapPixels from one byte, for which `convert` is asked only once about each value.
template <class To, class Convert>
void MapBytes(PixelView<const uint8_t> source, PixelView<To> target, Convert convert) {
    std::array<To, 256> table;
    for (size_t value = 0; value < table.size(); ++value) table[value] = convert(static_cast<uint8_t>(value));
    MapPixels(source, target, [&table](uint8_t value) { return table[value]; });
}

// Calls `visit` with the position of each 1 in a row of mostly zeros, from left to right.
template <class Visit>
void ForEachFlag(std::span<const uint8_t> flags, Visit visit) {
    for (size_t x = 0; x < flags.size(); ++x) {
        const void* next = std::memchr(flags.data() + x, 1, flags.size() - x);
        if (!next) return;
        x = static_cast<size_t>(static_cast<const uint8_t*>(next) - flags.data());
        visit(static_cast<int>(x));
    }
}

bool IsBlackAndWhite(std::span<const uint8_t> levels);

using LevelCounts = std::array<uint32_t, 256>;
LevelCounts CountLevels(PixelView<const uint8_t> view);

}  // namespace pixels
