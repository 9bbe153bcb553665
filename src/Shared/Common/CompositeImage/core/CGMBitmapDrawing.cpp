// Lines and rectangles.

#include <algorithm>
#include <cstdlib>

#include "core/CGMBitmap.h"
#include "core/PixelView.h"

namespace {

// Coordinates arrive unsigned, but callers pass negative ones too.
struct Line {
    // Held in 64 bits because the difference of two 32-bit coordinates, or a row times the width,
    // may not fit in 32.
    int64_t x1, y1, x2, y2;

    // The cast restores the sign: 0xFFFFFFFF, which is how -1 arrives, becomes -1 again.
    Line(unsigned fromX, unsigned fromY, unsigned toX, unsigned toY)
        : x1(static_cast<int32_t>(fromX)),
          y1(static_cast<int32_t>(fromY)),
          x2(static_cast<int32_t>(toX)),
          y2(static_cast<int32_t>(toY)) {}
};

// With onlyIf set, a pixel is written only where it already matches ifValue; otherwise ifValue is
// ignored. A gap of 2 skips two points after each drawn one, and zero or less gives a solid line.
template <class Pixel>
struct Pen {
    Pixel value;
    bool onlyIf;
    Pixel ifValue;
    int gap;
    bool stopBeyondMemory;
};

bool Matches(uint8_t a, uint8_t b) { return a == b; }
bool Matches(tagRGBQUAD a, tagRGBQUAD b) { return SameRgb(a, b); }

// Bresenham's walk over linear indices. Returns the number of points that the pen's condition left unwritten.
template <class Pixel>
int Draw(PixelView<Pixel> view, const Line& line, const Pen<Pixel>& pen) {
    if (view.IsEmpty()) return 0;
    const std::span<Pixel> pixels = view.Pixels();
    const int64_t size = view.Area();
    // Only the ends of memory bound the walk, not the ends of a row: at width 10 the point (12, 3)
    // has index 42, which is also (2, 4).
    int64_t index = line.y1 * view.Width() + line.x1;
    if (pen.stopBeyondMemory && index >= size) return 0;

    int64_t major = std::abs(line.x2 - line.x1);
    int64_t minor = std::abs(line.y2 - line.y1);
    int64_t majorStep = line.x2 < line.x1 ? -1 : 1;
    int64_t minorStep = line.y2 < line.y1 ? -view.Width() : view.Width();
    if (minor > major) {
        std::swap(major, minor);
        std::swap(majorStep, minorStep);
    }

    // A level or upright line may be of any length: only its stretch inside the memory is walked.
    int64_t first = 0;
    int64_t last = major;
    if (minor == 0) {
        // Counts the indices from the start to the memory's near end in the direction of travel.
        // With index -25, width 10 and size 100 a downward line gets 25, so first is 2 and last at
        // most 12. Point 2 still sits at -5 because the division rounds down; the bounds test in
        // the loop drops it.
        const int64_t toNearEnd = majorStep > 0 ? -index : index - (size - 1);
        first = std::max<int64_t>(toNearEnd / std::abs(majorStep), 0);
        last = std::min(last, (toNearEnd + size) / std::abs(majorStep));
        index += first * majorStep;
    }

    int refused = 0;
    // Starting at half centres the steps: with major 4 and minor 1, points 0 and 1 stay on the
    // first row and 2 to 4 lie on the next.
    int64_t error = major / 2;
    for (int64_t point = first; point <= last; ++point) {
        // Without the flag the walk goes on past the end, since a line heading upwards may still
        // come back into memory.
        if (index >= size && pen.stopBeyondMemory) break;
        // Points are numbered from the line's own start, even when the walk began later, so the
        // dots keep their places.
        if (index >= 0 && index < size && (pen.gap <= 0 || point % (int64_t{pen.gap} + 1) == 0)) {
            if (pen.onlyIf && !Matches(pixels[index], pen.ifValue))
                ++refused;
            else
                pixels[index] = pen.value;
        }
        index += majorStep;
        error += minor;
        if (error >= major) {
            index += minorStep;
            error -= major;
        }
    }
    return refused;
}

// Unlike an intersection this never comes out empty: a rectangle beyond an edge lands on that edge.
CGMExtents MoveInside(const CGMExtents& extents, const CGMBitmap& bitmap, bool clip) {
    const CGMExtents bounds = BoundsOf(bitmap);
    // std::clamp needs an upper limit of at least 0, which an empty raster can't give.
    if (!clip || bounds.IsEmpty()) return extents;
    const auto column = [&](int32_t x) { return std::clamp(x, 0, bounds.right); };
    const auto row = [&](int32_t y) { return std::clamp(y, 0, bounds.bottom); };
    return {column(extents.left), row(extents.top), column(extents.right), row(extents.bottom)};
}

// Each corner belongs to two edges and is drawn twice, so a conditional pen meets its own first
// result on the second visit.
template <class DrawLine>
void ForEachEdge(const CGMExtents& box, DrawLine drawLine) {
    drawLine(box.left, box.top, box.right, box.top);
    drawLine(box.left, box.bottom, box.right, box.bottom);
    drawLine(box.left, box.top, box.left, box.bottom);
    drawLine(box.right, box.top, box.right, box.bottom);
}

// A plain fill of a rectangle inside the raster is a block fill; anything else is drawn row by row.
template <class Pixel, class DrawLine>
void FillRows(PixelView<Pixel> view, const CGMExtents& box, Pixel value, bool onlyIf, DrawLine drawLine) {
    if (!onlyIf && !box.IsEmpty() && view.Bounds().Contains(box)) {
        view.Crop(box).Fill(value);
        return;
    }
    // Rows outside the raster are cut off here, so a huge box costs no extra turns; columns are
    // left to the line walk.
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, view.Height() - 1); ++y)
        drawLine(box.left, y, box.right, y);
}

}  // namespace

int CGMBitmap::DrawLineDotted(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned char value, bool onlyIf,
                              unsigned char ifValue, int gap, bool clip) {
    // Compared as unsigned, a negative coordinate counts as beyond the far edge, so a line from x
    // = -5 to x = -1 ends here as well.
    if ((x1 >= m_width && x2 >= m_width) || (y1 >= m_height && y2 >= m_height)) return 0;
    return Draw<uint8_t>(ViewOf(*this), {x1, y1, x2, y2}, {value, onlyIf, ifValue, gap, clip});
}

int CGMBitmap::DrawLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned char value, bool onlyIf,
                        unsigned char ifValue) {
    return DrawLineDotted(x1, y1, x2, y2, value, onlyIf, ifValue, 0, false);
}

void CGMBitmap::DrawLineDotted(unsigned x1, unsigned y1, unsigned x2, unsigned y2, tagRGBQUAD color, bool onlyIf,
                               tagRGBQUAD ifColor, int gap, bool /*clip*/) {
    Draw<tagRGBQUAD>(ColorViewOf(*this), {x1, y1, x2, y2}, {color, onlyIf, ifColor, gap, false});
}

void CGMBitmap::DrawLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2, tagRGBQUAD color) {
    DrawLineDotted(x1, y1, x2, y2, color, false, kWhite, 0, false);
}

void CGMBitmap::DrawExtents(const CGMExtents& extents, unsigned char value, bool onlyIf, unsigned char ifValue,
                            bool clip) {
    ForEachEdge(MoveInside(extents, *this, clip), [&](auto... ends) { DrawLine(ends..., value, onlyIf, ifValue); });
}

void CGMBitmap::DrawExtents(const CGMExtents& extents, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor, bool clip) {
    ForEachEdge(MoveInside(extents, *this, clip),
                [&](auto... ends) { DrawLineDotted(ends..., color, onlyIf, ifColor, 0, false); });
}

void CGMBitmap::FillExtents(const CGMExtents& extents, unsigned char value, bool onlyIf, unsigned char ifValue,
                            bool clip) {
    FillRows(ViewOf(*this), MoveInside(extents, *this, clip), value, onlyIf,
             [&](auto... ends) { DrawLine(ends..., value, onlyIf, ifValue); });
}

void CGMBitmap::FillExtents(const CGMExtents& extents, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor, bool clip) {
    FillRows(ColorViewOf(*this), MoveInside(extents, *this, clip), color, onlyIf,
             [&](auto... ends) { DrawLineDotted(ends..., color, onlyIf, ifColor, 0, false); });
}

void CGMBitmap::FillExtents(const CGMExtents& extents, tagRGBQUAD color, bool clip) {
    FillExtents(extents, color, false, kWhite, clip);
}
