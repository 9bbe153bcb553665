#include "glyphs/GlyphCutter.h"

#include <algorithm>

#include "glyphs/Silhouette.h"
#include "glyphs/TouchWord.h"

namespace {

using glyphs::Silhouette;

// A gap must have more pixels than this to be a hole and not a flaw in the ink.
int LargestFlaw(int glyphHeight) {
    if (glyphHeight > 42) return 10;
    if (glyphHeight > 36) return 6;
    if (glyphHeight > 28) return 5;
    if (glyphHeight >= 20) return 4;
    return glyphHeight >= 16 ? 3 : 2;
}

// From this height on, a gap that is one pixel thick is a flaw however long it is.
constexpr int kThickHolesFromHeight = 20;

// The place of a rectangle after its glyph, of the given size before the turn, has been turned.
CGMExtents TurnedBox(const CGMExtents& box, int quarterTurns, int width, int height) {
    const int lastX = width - 1;
    const int lastY = height - 1;
    switch (quarterTurns) {
        case 1: return {box.top, lastX - box.right, box.bottom, lastX - box.left};
        case 2: return {lastX - box.right, lastY - box.bottom, lastX - box.left, lastY - box.top};
        case 3: return {lastY - box.bottom, box.left, lastY - box.top, box.right};
        default: return box;
    }
}

// Pixels before and after the centre row or column, which itself is on neither side.
struct Sides {
    int64_t before = 0;
    int64_t after = 0;

    void Add(int from, int to, int center, int thickness) {
        before += int64_t{std::max(std::min(to, center - 1) - from + 1, 0)} * thickness;
        after += int64_t{std::max(to - std::max(from, center + 1) + 1, 0)} * thickness;
    }

    StrokeFeature Balance(int64_t total, int percent) const {
        return static_cast<StrokeFeature>((after * 100 > total * percent) - (before * 100 > total * percent));
    }
};

constexpr int CenterOf(int size) { return (size - 1) / 2; }

StrokeFeature VerticalBalance(const Silhouette& glyph, int total) {
    const int center = CenterOf(glyph.Height());
    const int lastX = glyph.Width() - 1;
    const Sides sides{glyph.Count(0, 0, lastX, center - 1), glyph.Count(0, center + 1, lastX, glyph.Height() - 1)};
    return sides.Balance(total, 40);
}

// How far the marked pixels of a row lie from the centre column on average, in whole pixels.
int MeanOffset(const Silhouette& glyph, int y) {
    const int lastX = glyph.Width() - 1;
    const int count = glyph.Count(0, y, lastX, y);
    if (count == 0) return 0;
    // A pixel in column x is counted once for each of the columns 1 to x.
    int64_t columnSum = 0;
    for (int x = 1; x <= lastX; ++x) columnSum += glyph.Count(x, y, lastX, y);
    return static_cast<int>((columnSum - int64_t{count} * CenterOf(glyph.Width())) / count);
}

StrokeFeature RowSlant(const Silhouette& glyph) {
    const int shift = MeanOffset(glyph, glyph.Height() - 1) - MeanOffset(glyph, 0);
    const int least = std::clamp(glyph.Width() / 8, 1, 3);
    return static_cast<StrokeFeature>((shift >= least) - (shift <= -least));
}

void ComputeStrokeFeatures(const Silhouette& silhouette, CGMGlyphShape& glyph) {
    const Silhouette transposed = silhouette.Transposed();
    const int marked = glyph.inkPixels + glyph.holePixels;
    glyph.verticalBalance = VerticalBalance(silhouette, marked);
    glyph.horizontalBalance = VerticalBalance(transposed, marked);
    glyph.rowSlant = RowSlant(silhouette);
    glyph.columnSlant = RowSlant(transposed);
}

}  // namespace

void GlyphCutter::MakeShapeBitmap(const CGMShapeExtents& shape, const CGMBitmap& source) {
    const CGMExtents box = shape.BoxIn(source).Intersection(BoundsOf(source));
    const PixelView<const uint8_t> pixels = ViewOf(source).Crop(box);
    m_width = pixels.Width();
    m_height = pixels.Height();
    m_yDpi = source.GetYDpi();

    FindInk(pixels, shape.seedX - box.left, shape.seedY - box.top);
    m_gaps.clear();
    if (m_inkLabeler.HasLoop()) FindGaps();
    SumSilhouette();
}

CGMGlyphShape GlyphCutter::Measure(int degrees) const {
    CGMGlyphShape glyph;
    if (m_sums.empty()) return glyph;

    const int quarterTurns = degrees / 90 & 3;
    Silhouette silhouette({m_sums.data(), m_width + 1, m_height + 1});
    for (int turn = 0; turn < quarterTurns; ++turn) silhouette = silhouette.Turned();

    glyph.width = silhouette.Width();
    glyph.height = silhouette.Height();
    glyph.yDpi = m_yDpi;
    CountHoles(quarterTurns, glyph);
    glyph.inkPixels = m_sums.back() - glyph.holePixels;
    ComputeStrokeFeatures(silhouette, glyph);
    glyph.touches = glyphs::GetTouches(silhouette);
    return glyph;
}

void GlyphCutter::FindInk(PixelView<const uint8_t> box, int seedX, int seedY) {
    m_inkLabeler.Clear();
    m_ink.clear();
    shapes::ForEachBlackRun(box, [this](int y, int left, int right) {
        m_ink.push_back({y, left, right, m_inkLabeler.Add(y, left, right)});
    });

    const auto seeded = std::ranges::find_if(
        m_ink, [=](const Run& run) { return run.y == seedY && run.left <= seedX && seedX <= run.right; });
    if (seeded == m_ink.end()) return;
    const auto* own = &m_inkLabeler.RegionOf(seeded->label);
    std::erase_if(m_ink, [&](const Run& run) { return &m_inkLabeler.RegionOf(run.label) != own; });
}

void GlyphCutter::FindGaps() {
    m_paperLabeler.Clear();
    m_paper.clear();
    const auto addPaper = [this](int y, int left, int right) {
        if (left <= right) m_paper.push_back({y, left, right, m_paperLabeler.Add(y, left, right)});
    };
    auto ink = m_ink.begin();
    for (int y = 0; y < m_height; ++y) {
        int x = 0;
        for (; ink != m_ink.end() && ink->y == y; ++ink) {
            addPaper(y, x, ink->left - 1);
            x = ink->right + 1;
        }
        addPaper(y, x, m_width - 1);
    }

    const CGMExtents inside(1, 1, m_width - 2, m_height - 2);
    for (const Run& run : m_paper) {
        const auto& gap = m_paperLabeler.RegionOf(run.label);
        if (!inside.Contains(gap.box)) continue;
        m_gaps.push_back({.run = {run.left, run.y, run.right, run.y},
                          .gapPixels = gap.pixels,
                          .isGapThick = gap.box.Width() >= 2 && gap.box.Height() >= 2,
                          .isFirst = run.y == gap.box.top && run.left == gap.firstX});
    }
}

void GlyphCutter::SumSilhouette() {
    m_sums.assign(static_cast<size_t>(m_width + 1) * static_cast<size_t>(m_height + 1), 0);
    const PixelView<int32_t> sums(m_sums.data(), m_width + 1, m_height + 1);

    // Each run leaves a step up at its start and a step down after its end, from which two sums along the row give
    // first the pixels and then their running count.
    const auto mark = [&](int y, int left, int right) {
        ++sums(left + 1, y + 1);
        if (right + 1 < m_width) --sums(right + 2, y + 1);
    };
    for (const Run& run : m_ink) mark(run.y, run.left, run.right);
    for (const GapRun& gap : m_gaps) mark(gap.run.top, gap.run.left, gap.run.right);

    for (int y = 1; y < sums.Height(); ++y) {
        const int32_t* previous = sums.Row(y - 1).data();
        int32_t* row = sums.Row(y).data();
        int32_t pixel = 0;
        int32_t count = 0;
        for (int x = 1; x < sums.Width(); ++x) {
            pixel += row[x];
            count += pixel;
            row[x] = previous[x] + count;
        }
    }
}

// What counts as a hole depends on the glyph's height, and so on the turn.
void GlyphCutter::CountHoles(int quarterTurns, CGMGlyphShape& glyph) const {
    const int largestFlaw = LargestFlaw(glyph.height);
    Sides rows;
    Sides columns;
    for (const GapRun& gap : m_gaps) {
        if (gap.gapPixels <= largestFlaw || (glyph.height >= kThickHolesFromHeight && !gap.isGapThick)) continue;
        const CGMExtents run = TurnedBox(gap.run, quarterTurns, m_width, m_height);
        glyph.holeCount += gap.isFirst;
        glyph.holePixels += gap.run.Width();
        rows.Add(run.top, run.bottom, CenterOf(glyph.height), run.Width());
        columns.Add(run.left, run.right, CenterOf(glyph.width), run.Height());
    }
    glyph.holeVerticalBalance = rows.Balance(glyph.holePixels, 25);
    glyph.holeHorizontalBalance = columns.Balance(glyph.holePixels, 25);
}
