// Flood fills, the replacement of masked pixels, and counts along rows and columns.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/CGMBitmap.h"
#include "core/FloodFill.h"
#include "core/PixelView.h"
#include "core/Shear.h"

namespace {

// The extents are written only when the fill reports valid ones; otherwise the caller's value
// stays as it was. A null pointer asks for the pixel count alone.
template <Connectivity connectivity>
int FillAndMeasure(CGMBitmap& bitmap, unsigned x, unsigned y, uint8_t target, uint8_t replacement, FillWorkBuffer& work,
                   CGMExtents* extents) {
    const FilledArea area = FloodFill<connectivity>(ViewOf(bitmap), static_cast<int>(x), static_cast<int>(y),
                                                    EqualTo(target), replacement, work);
    if (extents && area.extents.valid) *extents = area.extents;
    return area.pixels;
}

// Calls `visit` for each pixel under a zero of the mask, whose last column and row also cover any remainder.
template <class Pixel, class Visit>
void ForEachMasked(PixelView<Pixel> view, PixelView<const uint8_t> mask, Visit visit) {
    // Leaving here also keeps the mask's width from being a zero divisor below.
    if (mask.IsEmpty()) return;
    // Taken from the widths but used for rows too: a raster 1003 wide under a mask 250 wide gives
    // 4. A raster narrower than its mask gives 0, which is raised to 1.
    const int factor = std::max(view.Width() / mask.Width(), 1);
    const int maskColumns = std::min(mask.Width(), view.Width());
    for (int y = 0; y < view.Height(); ++y) {
        const uint8_t* marks = mask.Row(std::min(y / factor, mask.Height() - 1)).data();
        Pixel* row = view.Row(y).data();
        for (int column = 0; column < maskColumns; ++column) {
            // Most of a mask is usually clear, and the byte search skips it far faster than a test per column.
            const void* zero = std::memchr(marks + column, 0, static_cast<size_t>(maskColumns - column));
            if (!zero) break;
            // Jumps to the zero just found; the loop's own increment then moves past it.
            column = static_cast<int>(static_cast<const uint8_t*>(zero) - marks);
            // With widths 1003 and 250, column 249 starts at 996 and, being the last, runs on to
            // 1002 instead of stopping at 999.
            const int end = column == maskColumns - 1 ? view.Width() : (column + 1) * factor;
            for (int x = column * factor; x < end; ++x) visit(row[x]);
        }
    }
}

tagRGBQUAD AsColor(uint8_t level) { return GrayColor(level); }
tagRGBQUAD AsColor(tagRGBQUAD color) { return color; }
void Assign(uint8_t& level, tagRGBQUAD color) { level = color.blue; }
void Assign(tagRGBQUAD& pixel, tagRGBQUAD color) { pixel = color; }

// The channels widen to int for `adjust`, whose result has to lie within 0 to 255, since the cast
// back would wrap it.
template <class Adjust>
tagRGBQUAD AdjustChannels(tagRGBQUAD color, Adjust adjust) {
    const auto channel = [&](uint8_t value) { return static_cast<uint8_t>(adjust(value)); };
    return Rgb(channel(color.red), channel(color.green), channel(color.blue));
}

// Pixels are addressed as by GetPixel, and the run ends with the memory.
int CountRun(PixelView<const uint8_t> view, int x, int y, int64_t step, int n, uint8_t value) {
    const std::span<const uint8_t> pixels = view.Pixels();
    // The sign of n gives only the direction. It is widened before std::abs because the magnitude
    // of the lowest int doesn't fit in an int.
    const int64_t limit = std::min<int64_t>(std::abs(int64_t{n}), view.Area());
    int64_t index = int64_t{y} * view.Width() + x;
    int count = 0;
    // Stops at the first pixel of another value, so the result is the length of the unbroken run
    // from (x, y), not a total. A start outside the memory gives 0.
    for (; count < limit && index >= 0 && index < view.Area() && pixels[index] == value; ++count)
        index += n < 0 ? -step : step;
    return count;
}

}  // namespace

int CGMBitmap::FloodFill4(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                          FillWorkBuffer& work) {
    return FloodFill4WithExtents(x, y, target, replacement, work, nullptr);
}

int CGMBitmap::FloodFillRegular(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                                FillWorkBuffer& work) {
    return FloodFill4(x, y, target, replacement, work);
}

int CGMBitmap::FloodFill4WithExtents(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                                     FillWorkBuffer& work, CGMExtents* extents) {
    return FillAndMeasure<Connectivity::Four>(*this, x, y, target, replacement, work, extents);
}

int CGMBitmap::FloodFill8(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                          FillWorkBuffer& work) {
    return FloodFill8WithExtents(x, y, target, replacement, work, nullptr);
}

int CGMBitmap::FloodFill8WithExtents(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                                     FillWorkBuffer& work, CGMExtents* extents) {
    return FillAndMeasure<Connectivity::Eight>(*this, x, y, target, replacement, work, extents);
}

void CGMBitmap::FloodFill8WithExtents(unsigned x, unsigned y, tagRGBQUAD target, tagRGBQUAD replacement,
                                      FillWorkBuffer& work) {
    const auto isTarget = [target](tagRGBQUAD color) { return SameRgb(color, target); };
    FloodFill<Connectivity::Eight>(ColorViewOf(*this), static_cast<int>(x), static_cast<int>(y), isTarget, replacement,
                                   work);
}

// The fill stacks one entry for each run rather than for each pixel, which leaves nothing to prune.
void CGMBitmap::FloodFillTwoTargets(unsigned x, unsigned y, unsigned char firstTarget, unsigned char secondTarget,
                                    unsigned char replacement, FillWorkBuffer& work, bool /*prune*/) {
    // Both values count as one region, so the fill passes from pixels of one target to pixels of
    // the other.
    const auto isTarget = [=](uint8_t value) { return value == firstTarget || value == secondTarget; };
    FloodFill<Connectivity::Four>(ViewOf(*this), static_cast<int>(x), static_cast<int>(y), isTarget, replacement, work);
}

// `mask` has to be non-null, while `darkColor` may be null. A mono raster returns before
// `darkColor` is written, so the caller's value remains.
void CGMBitmap::ApplyMask(const CGMBitmap* mask, tagRGBQUAD* darkColor) {
    // A pixel counts as light when its channels average at least 128: 200, 100 and 90 add up to
    // 390 and pass the limit of 384.
    constexpr int kLightFromSum = 3 * 128;
    constexpr int kLightening = 8;

    const PixelView<const uint8_t> marks = ViewOf(*mask);
    if (m_mono) {
        ForEachMasked(ViewOf(*this), marks, [](uint8_t& value) { value = kMonoWhite; });
        return;
    }
    // Two passes are needed: the second overwrites the very pixels that the first averages, so the
    // mean has to be complete before any of them is lost.
    VisitPixels(*this, [&]<class Pixel>(PixelView<Pixel> view) {
        ColorSum light;
        ColorSum dark;
        ForEachMasked(view, marks, [&](Pixel pixel) {
            const tagRGBQUAD color = AsColor(pixel);
            (color.blue + color.green + color.red >= kLightFromSum ? light : dark).Add(color);
        });
        // Clears the two lowest bits of each channel, so 101 and 103 both become 100.
        if (darkColor) *darkColor = AdjustChannels(dark.Mean(), [](int value) { return value & ~3; });

        const auto lighten = [](int value) { return std::min(value + kLightening, int{kGrayWhite}); };
        const tagRGBQUAD paper = light.count == 0 ? kWhite : AdjustChannels(light.Mean(), lighten);
        ForEachMasked(view, marks, [paper](Pixel& pixel) { Assign(pixel, paper); });
    });
}

// `rowCounts` is resized to one entry per row and left holding the number of zero bytes in each,
// so the caller gets the counts along with the sum.
double CGMBitmap::FindDifferentialSquareSum(std::vector<unsigned>& rowCounts) const {
    const PixelView<const uint8_t> view = ViewOf(*this);
    rowCounts.resize(view.Height());
    for (int y = 0; y < view.Height(); ++y) rowCounts[y] = static_cast<unsigned>(CountBytes(view.Row(y), 0));
    return DifferentialSquareSum(rowCounts, m_width);
}

int CGMBitmap::CountCol(int x, int y, int n, unsigned char value) const {
    return CountRun(ViewOf(*this), x, y, m_width, n, value);
}

// With a step of 1, a run that reaches the end of a row carries on into the next one, since
// CountRun checks only the ends of the memory. A negative n counts to the left.
int CGMBitmap::CountRow(int x, int y, int n, unsigned char value) const {
    return CountRun(ViewOf(*this), x, y, 1, n, value);
}
