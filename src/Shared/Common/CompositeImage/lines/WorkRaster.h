#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "core/BitmapPtr.h"
#include "core/Color.h"
#include "core/Units.h"
#include "lines/LineGeometry.h"

namespace lines {

// The values of a work raster, besides kMonoBlack for unclaimed ink and kMonoWhite.
inline constexpr uint8_t kHorizontalMark = 3;
inline constexpr uint8_t kVerticalMark = 4;
inline constexpr uint8_t kHaloRight = 5;
inline constexpr uint8_t kHaloLeft = 6;
inline constexpr uint8_t kHaloAbove = 7;  // at smaller y
inline constexpr uint8_t kHaloBelow = 8;

// How the input lies in its work raster, a copy with a white margin that lets probes beside a run go unchecked.
// "Work points" are measured from that raster's corner. The x resolution serves both axes.
struct WorkGeometry {
    WorkGeometry() = default;
    explicit WorkGeometry(const CGMBitmap& input);

    int Margin() const { return 2 * pad; }
    int WorkHeight() const { return height + 2 * Margin(); }
    // The input's place in the work raster.
    CGMExtents InputArea() const { return CGMExtents::FromSize(Margin(), Margin(), width, height); }

    double ToPoints(double pixels) const { return pixels * pointsPerPixel + 0.5; }
    int32_t ToPixels(double points) const { return Round(points / pointsPerPixel); }
    // Added to work points, this gives points from the input's corner.
    double ShiftToInput() const { return ToPoints(-Margin()); }
    // Input points carry the half point of both conversions that lead to them; a place on the page must not.
    double InputPoints(double inputPixels) const { return ToPoints(inputPixels + Margin()) + ShiftToInput(); }
    // The input's pixel at a place in input points.
    int32_t InputPixel(double inputPoints) const { return Round((inputPoints - InputPoints(0)) / pointsPerPixel); }
    // What to add to input points for points from the page's corner.
    double PageOrigin(int32_t offset) const { return offset * pointsPerPixel - InputPoints(0); }
    // The input's pixel at a place in work points.
    int32_t ToInputPixels(double workPoints) const { return ToPixels(workPoints - ToPoints(0)) - Margin(); }

    int width = 0;  // of the input
    int height = 0;
    int32_t dx = 0;  // the input's place on the page
    int32_t dy = 0;
    int dpi = 0;
    int pad = 0;  // how far a run's ink may stray to either side: a point, in pixels
    double pointsPerPixel = 0;
};

// Null when there is no memory for it.
BitmapPtr PrepareWorkBitmap(const wchar_t* name, const CGMBitmap& input, const WorkGeometry& geometry);

// The order in which the pixels across a run are probed: 0, +1, -1, +2, -2 and so on.
constexpr int ProbeOffset(int index) { return index % 2 == 1 ? (index + 1) / 2 : -(index / 2); }

// The place of the first such byte at or after `from`; the size when there is none.
inline int FindByte(std::span<const uint8_t> bytes, int from, uint8_t value) {
    const void* found = std::memchr(bytes.data() + from, value, bytes.size() - from);
    return static_cast<int>(found ? static_cast<const uint8_t*>(found) - bytes.data() : std::ssize(bytes));
}

// With so many lines in both directions, chance meetings are common and the searches become stricter.
bool IsDense(const LineLists& lines, const WorkGeometry& geometry);

}  // namespace lines
