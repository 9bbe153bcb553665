#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "core/CGMBitmap.h"
#include "core/Color.h"
#include "core/Units.h"

// A window on rows of pixels, for loops. Making it is the one place where the raster's memory is checked; cropping
// clips, so a view never reaches outside the raster that it came from. Pass it by value: the compiler can then keep it
// in registers while bytes are being written.
template <class Pixel>
class PixelView {
public:
    using Value = std::remove_const_t<Pixel>;

    constexpr PixelView() = default;
    // The stride counts pixels.
    constexpr PixelView(Pixel* data, int width, int height, ptrdiff_t stride)
        : m_data(data), m_width(width), m_height(height), m_stride(stride) {}
    constexpr PixelView(Pixel* data, int width, int height) : PixelView(data, width, height, width) {}

    constexpr operator PixelView<const Pixel>() const { return {m_data, m_width, m_height, m_stride}; }

    constexpr int Width() const { return m_width; }
    constexpr int Height() const { return m_height; }
    constexpr ptrdiff_t Stride() const { return m_stride; }
    constexpr int64_t Area() const { return int64_t{m_width} * m_height; }
    constexpr bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    constexpr CGMExtents Bounds() const { return CGMExtents::FromSize(0, 0, m_width, m_height); }
    constexpr bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }

    constexpr std::span<Pixel> Row(int y) const {
        assert(y >= 0 && y < m_height);
        return {m_data + y * m_stride, static_cast<size_t>(m_width)};
    }

    // All rows as one run. Only for a view whose rows lie back to back, as those of a whole raster do.
    constexpr std::span<Pixel> Pixels() const {
        assert(m_stride == m_width || m_height <= 1);
        return {m_data, static_cast<size_t>(Area())};
    }

    constexpr Pixel& operator()(int x, int y) const {
        assert(Contains(x, y));
        return m_data[y * m_stride + x];
    }

    // For probes that may miss the view.
    constexpr Value At(int x, int y, Value outside) const { return Contains(x, y) ? (*this)(x, y) : outside; }

    // The part of the rectangle that lies inside; its corner is the new (0, 0).
    constexpr PixelView Crop(const CGMExtents& rectangle) const {
        const CGMExtents inside = rectangle.Intersection(Bounds());
        if (inside.IsEmpty()) return {};
        return {&(*this)(inside.left, inside.top), inside.Width(), inside.Height(), m_stride};
    }

    constexpr void Fill(Value value) const {
        for (int y = 0; y < m_height; ++y) std::ranges::fill(Row(y), value);
    }

    // Copies as much as both views hold. They must not overlap.
    constexpr void CopyFrom(PixelView<const Value> source) const {
        const int width = std::min(m_width, source.Width());
        const int height = std::min(m_height, source.Height());
        for (int y = 0; y < height; ++y) std::copy_n(source.Row(y).data(), width, Row(y).data());
    }

private:
    Pixel* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    ptrdiff_t m_stride = 0;
};

// The raster's memory as pixels of the given type. Empty when the raster has no memory, or fewer bytes to a pixel.
template <class Pixel>
PixelView<Pixel> ViewAs(std::conditional_t<std::is_const_v<Pixel>, const CGMBitmap&, CGMBitmap&> bitmap) {
    if (!bitmap.HasData() || bitmap.GetBpp() < sizeof(Pixel)) return {};
    return {reinterpret_cast<Pixel*>(bitmap.GetDataBytes()), static_cast<int>(bitmap.GetWidth()),
            static_cast<int>(bitmap.GetHeight())};
}

// A grey, mono or indexed raster.
inline PixelView<uint8_t> ViewOf(CGMBitmap& bitmap) { return ViewAs<uint8_t>(bitmap); }
inline PixelView<const uint8_t> ViewOf(const CGMBitmap& bitmap) { return ViewAs<const uint8_t>(bitmap); }

inline PixelView<tagRGBQUAD> ColorViewOf(CGMBitmap& bitmap) { return ViewAs<tagRGBQUAD>(bitmap); }
inline PixelView<const tagRGBQUAD> ColorViewOf(const CGMBitmap& bitmap) { return ViewAs<const tagRGBQUAD>(bitmap); }

// Calls `visit` with the view that suits the raster's depth, so that one generic body serves both.
template <class Bitmap, class Visitor>
decltype(auto) VisitPixels(Bitmap& bitmap, Visitor&& visit) {
    if (bitmap.GetBpp() == sizeof(tagRGBQUAD)) return visit(ColorViewOf(bitmap));
    return visit(ViewOf(bitmap));
}

// Sets every byte of the pixels in the rectangle, at either depth. The rectangle is clipped.
inline void FillBytes(CGMBitmap& bitmap, const CGMExtents& rectangle, uint8_t value) {
    if (bitmap.GetBpp() == sizeof(tagRGBQUAD))
        ColorViewOf(bitmap).Crop(rectangle).Fill({value, value, value, value});
    else
        ViewOf(bitmap).Crop(rectangle).Fill(value);
}

// Copies a rectangle of the source so that its corner lands on (x, y), clipped by both rasters. Rasters of different
// depths copy nothing.
void CopyPixels(const CGMBitmap& source, const CGMExtents& rectangle, CGMBitmap& target, int x, int y);

// Writes `convert` of each source pixel to the same place in the target, over the area that both hold.
template <class From, class To, class Convert>
void TransformPixels(PixelView<From> source, PixelView<To> target, Convert convert) {
    const int width = std::min(source.Width(), target.Width());
    const int height = std::min(source.Height(), target.Height());
    for (int y = 0; y < height; ++y) {
        const From* in = source.Row(y).data();
        To* out = target.Row(y).data();
        for (int x = 0; x < width; ++x) out[x] = convert(in[x]);
    }
}

// How many bytes equal `value`. Several times faster than std::count, which widens every byte to 64 bits.
size_t CountBytes(std::span<const uint8_t> bytes, uint8_t value);
int64_t CountPixels(PixelView<const uint8_t> view, uint8_t value);

// The box around the pixels that satisfy `matches`; not valid when there are none.
template <class Pixel, class Predicate>
CGMExtents BoundingBox(PixelView<Pixel> view, Predicate matches) {
    CGMExtents box;
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<Pixel> row = view.Row(y);
        const auto first = std::find_if(row.begin(), row.end(), matches);
        if (first == row.end()) continue;
        const auto last = std::find_if(row.rbegin(), row.rend(), matches);
        box = box.Union({static_cast<int>(first - row.begin()), y, static_cast<int>(row.rend() - last) - 1, y});
    }
    return box;
}

// The raster's own rectangle, with its corner at (0, 0).
inline CGMExtents BoundsOf(const CGMBitmap& bitmap) {
    return CGMExtents::FromSize(0, 0, Saturate(bitmap.GetWidth()), Saturate(bitmap.GetHeight()));
}

// The raster's rectangle on the page.
inline CGMExtents PlacementOf(const CGMBitmap& bitmap) {
    CGMExtents placement;
    bitmap.GetBitmapExtents(placement);
    return placement;
}

inline std::span<const tagRGBQUAD> PaletteOf(const CGMBitmap& bitmap) {
    return {bitmap.GetPalette(), bitmap.GetPaletteColors()};
}

// The palette as a table that any byte may index: entries beyond its end are black.
using PaletteTable = std::array<tagRGBQUAD, 256>;
PaletteTable PaletteTableOf(const CGMBitmap& bitmap);
