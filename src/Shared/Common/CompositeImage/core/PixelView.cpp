/*
 * Copies clipped rectangles between rasters, counts matching bytes and widens a palette to a full
 * table. CopyPixels settles all clipping before it touches a pixel. CountPixels goes through
 * CountBytes row by row, since the rows of a cropped view need not lie back to back.
 */
#include "core/PixelView.h"

void CopyPixels(const CGMBitmap& source, const CGMExtents& rectangle, CGMBitmap& target, int x, int y) {
    if (source.GetBpp() != target.GetBpp()) return;

    // In 64 bits, since the rectangle and the corner may lie anywhere.
    const int64_t dx = int64_t{x} - rectangle.left;
    const int64_t dy = int64_t{y} - rectangle.top;
    const CGMExtents wanted = rectangle.Intersection(BoundsOf(source));
    // A source column s lands on s + dx, so s must be at least -dx. With rectangle.left 10 and x
    // -3, dx is -13 and copying starts at source column 13, which lands on column 0.
    const int64_t left = std::max<int64_t>(wanted.left, -dx);
    const int64_t top = std::max<int64_t>(wanted.top, -dy);
    const int64_t right = std::min<int64_t>(wanted.right, target.GetWidth() - dx - 1);
    const int64_t bottom = std::min<int64_t>(wanted.bottom, target.GetHeight() - dy - 1);
    if (right < left || bottom < top) return;

    const CGMExtents from(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                          static_cast<int>(bottom));
    // Both offsets fit an int here, being differences between positions inside the two rasters.
    const CGMExtents to = from.Translated(static_cast<int>(dx), static_cast<int>(dy));
    VisitPixels(target, [&]<class Pixel>(PixelView<Pixel> out) {
        out.Crop(to).CopyFrom(ViewAs<const Pixel>(source).Crop(from));
    });
}

size_t CountBytes(std::span<const uint8_t> bytes, uint8_t value) {
    // The count of a piece fits into a byte, so the compiler adds a whole vector of comparisons at once.
    constexpr size_t kPiece = 240;
    size_t total = 0;
    for (size_t begin = 0; begin < bytes.size(); begin += kPiece) {
        const uint8_t* piece = bytes.data() + begin;
        const size_t length = std::min(kPiece, bytes.size() - begin);
        // At most 240 matches, so this cannot wrap at 256. For 500 bytes the pieces are 240, 240
        // and 20.
        uint8_t count = 0;
        for (size_t i = 0; i < length; ++i) count += piece[i] == value;
        total += count;
    }
    return total;
}

int64_t CountPixels(PixelView<const uint8_t> view, uint8_t value) {
    size_t total = 0;
    for (int y = 0; y < view.Height(); ++y) total += CountBytes(view.Row(y), value);
    return static_cast<int64_t>(total);
}

PaletteTable PaletteTableOf(const CGMBitmap& bitmap) {
    // Zeroed first, so entries that the palette lacks stay black.
    PaletteTable table{};
    const std::span<const tagRGBQUAD> palette = PaletteOf(bitmap);
    std::copy_n(palette.begin(), std::min(palette.size(), table.size()), table.begin());
    return table;
}
