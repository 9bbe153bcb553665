#include "pixels/CGMDilateEdges.h"

#include "core/PixelView.h"
#include "core/Units.h"
#include "pictrix/CxImage.h"

namespace {

constexpr uint8_t kInkUpTo = 224;
constexpr uint8_t kVividAbove = 128;
constexpr double kFramePoints = 2;

// A row or a column, seen from one of its ends.
template <class Pixel>
struct Line {
    Pixel* first;
    ptrdiff_t step;
    int length;

    Pixel& operator[](int i) const { return first[i * step]; }
    Line Reversed() const { return {&(*this)[length - 1], -step, length}; }
};

// Calls `sweep` from both ends of each inner column, then of each row.
template <class Pixel, class Sweep>
void SweepFromAllSides(PixelView<Pixel> view, Sweep sweep) {
    if (view.IsEmpty()) return;
    const auto fromBothEnds = [&](Line<Pixel> line) {
        sweep(line);
        sweep(line.Reversed());
    };
    for (int x = 1; x < view.Width() - 1; ++x) fromBothEnds({&view(x, 0), view.Stride(), view.Height()});
    for (int y = 0; y < view.Height(); ++y) fromBothEnds({&view(0, y), 1, view.Width()});
}

void DilateMono(PixelView<uint8_t> view) {
    SweepFromAllSides(view, [](Line<uint8_t> line) {
        for (int i = 0; i < line.length && line[i] != kMonoBlack; ++i) line[i] = kMonoBlack;
    });
}

uint8_t ToneOf(uint8_t level) { return level; }
uint8_t ToneOf(tagRGBQUAD color) { return Luma(color); }
bool IsInk(uint8_t level) { return level <= kInkUpTo; }
bool IsInk(tagRGBQUAD color) { return Luma(color) <= kInkUpTo || CxImage::Saturation(color) > kVividAbove; }

template <class Pixel>
void DilateTones(PixelView<Pixel> view) {
    // A line without ink takes the value that the last one was filled with.
    Pixel fill{};
    SweepFromAllSides(view, [&fill](Line<Pixel> line) {
        int end = 0;
        while (end < line.length && !IsInk(line[end])) ++end;
        if (end < line.length) {
            // The first ink is often only the blurred rim of what lies behind it.
            if (end + 1 < line.length && ToneOf(line[end + 1]) <= ToneOf(line[end])) ++end;
            fill = line[end];
        }
        for (int i = 0; i < end; ++i) line[i] = fill;
    });
}

void BlackenFrame(CGMBitmap& bitmap) {
    const int thickness = Truncate(PointsToPixels(kFramePoints, bitmap.GetXDpi())) + 1;
    const CGMExtents all = BoundsOf(bitmap);
    FillBytes(bitmap, {0, 0, all.right, thickness - 1}, 0);
    FillBytes(bitmap, {0, all.bottom - thickness + 1, all.right, all.bottom}, 0);
    FillBytes(bitmap, {0, 0, thickness - 1, all.bottom}, 0);
    FillBytes(bitmap, {all.right - thickness + 1, 0, all.right, all.bottom}, 0);
}

}  // namespace

void CGMDilateEdges::Process() {
    if (!HasInput()) return;
    m_output = CopyBitmap(L"DilateEdges", *m_input);
    if (!m_output) return;

    if (m_output->IsMono())
        DilateMono(ViewOf(*m_output));
    else
        VisitPixels(*m_output, [](auto view) { DilateTones(view); });
    if (m_level == 1) BlackenFrame(*m_output);
    Succeed();
}
