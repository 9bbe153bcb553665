#include "glyphs/PictureWords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <utility>

#include "core/Units.h"
#include "shapes/BoxGrid.h"

namespace glyphs {
namespace {

double AreaOf(const CGMExtents& box) { return static_cast<double>(box.Area()); }

// The shape that makes the smallest box, wider than high, with the glyph; none when that box would exceed `maxArea`.
std::optional<size_t> TightestNeighbor(const CGMExtents& glyph, const BoxGrid& shapes, double maxArea) {
    LowestCost tightest;
    shapes.ForEachMeeting(
        glyph.Inflated(Truncate(maxArea / glyph.Height()), Truncate(std::sqrt(maxArea))), [&](size_t index) {
            const CGMExtents& shape = shapes[index];
            const CGMExtents both = glyph.Union(shape);
            const bool likeHeight = glyph.Height() < 4 * shape.Height() && shape.Height() < 4 * glyph.Height();
            if (shape != glyph && likeHeight && both.Width() > both.Height() && AreaOf(both) <= maxArea)
                tightest.Offer(index, both.Area());
        });
    return tightest.Index();
}

bool StandTogether(const CGMExtents& glyph, const CGMExtents& neighbor) {
    const CGMExtents both = glyph.Union(neighbor);
    if (AreaOf(both) - AreaOf(glyph) - AreaOf(neighbor) < 1.5 * AreaOf(glyph)) return true;
    return Percent(glyph.Height(), both.Height()) > 90 && Percent(both.Width(), glyph.Width()) < 1500;
}

bool IsSeed(const CGMExtents& glyph, const BoxGrid& shapes, int32_t widestShape) {
    // No neighbour that stands together with the glyph makes a larger box than this.
    const double areaBound = 17 * AreaOf(glyph) + 4.0 * glyph.Height() * widestShape;
    for (double maxArea = AreaOf(glyph); maxArea < areaBound;) {
        maxArea *= 4;
        if (const std::optional<size_t> neighbor = TightestNeighbor(glyph, shapes, maxArea))
            return StandTogether(glyph, shapes[*neighbor]);
    }
    return false;
}

struct Word {
    TextRun run;
    double areaSum = 0;

    void Add(const CGMExtents& shape) {
        run.Add(TextRun::Of(shape));
        areaSum += AreaOf(shape);
    }
    double MeanArea() const { return areaSum / static_cast<double>(run.count); }
};

// A word first takes the shapes that are sized like its seeds, then dots, accents and punctuation from further away.
struct GrowthPass {
    double maxHeight;  // of the shape, in heights of the word
    double reach;      // in mean heights of the seeds
    double maxGrowth;  // of the word's height
    bool takesMarks;
};

constexpr GrowthPass kGrowthPasses[] = {{1.5, 0.5, 1.8, false}, {2.5, 1.5, 2.5, true}};

// `seeds` is the word as it was when it held only those.
bool Fits(const CGMExtents& shape, const CGMExtents& wordBox, const Word& seeds, const GrowthPass& pass) {
    const int32_t height = shape.Height();
    const int32_t wordHeight = wordBox.Height();
    if (height > pass.maxHeight * wordHeight || wordBox.Union(shape).Height() > pass.maxGrowth * wordHeight)
        return false;

    const int32_t sharedRows = wordBox.Intersection(shape).Height();
    const double seedHeight = seeds.run.MeanHeight();
    const bool isLetter = 2 * sharedRows >= std::min(height, wordHeight) && AreaOf(shape) >= 0.2 * seeds.MeanArea() &&
                          height > 0.5 * seedHeight;
    const bool isMark = height <= 3 * sharedRows && seedHeight < 15.0 * std::min(height, shape.Width());
    return isLetter || (pass.takesMarks && isMark);
}

// Hands out each seed and each other shape to one word.
class WordGrower {
public:
    WordGrower(BoxGrid seeds, BoxGrid shapes, const PictureInk& ink)
        : m_seeds(std::move(seeds)),
          m_shapes(std::move(shapes)),
          m_seedTaken(m_seeds.Size()),
          m_shapeTaken(m_shapes.Size()),
          m_ink(ink) {
        for (size_t seed = 0; seed < m_seeds.Size(); ++seed) {
            m_shapes.ForEachMeeting(m_seeds[seed], [&](size_t shape) {
                if (m_shapes[shape] == m_seeds[seed]) m_shapeTaken[shape] = true;
            });
        }
    }

    PictureWords GrowAll() {
        PictureWords found;
        for (size_t seed = 0; seed < m_seeds.Size(); ++seed) {
            if (m_seedTaken[seed]) continue;
            const Word seeds = JoinSeeds(seed);
            Word word = seeds;
            for (const GrowthPass& pass : kGrowthPasses) JoinShapes(word, seeds, pass);
            // Otherwise it is a glyph or two in a cloud of specks.
            if (Percent(word.MeanArea(), seeds.MeanArea()) > 30.0) found.words.push_back(word.run);
        }
        for (size_t shape = 0; shape < m_shapes.Size(); ++shape)
            if (!m_shapeTaken[shape]) found.leftOver.push_back(m_shapes[shape]);
        return found;
    }

private:
    // Pairs of an area and a seed's index, the least first.
    using Overlap = std::pair<int64_t, size_t>;
    using SeedQueue = std::priority_queue<Overlap, std::vector<Overlap>, std::greater<>>;

    SeedQueue FreeSeedsByOverlap(const CGMExtents& band) const {
        std::vector<Overlap> overlaps;
        m_seeds.ForEachMeeting(band, [&](size_t index) {
            if (!m_seedTaken[index]) overlaps.emplace_back(band.Intersection(m_seeds[index]).Area(), index);
        });
        return SeedQueue({}, std::move(overlaps));
    }

    Word JoinSeeds(size_t first) {
        Word word;
        int64_t widthSum = 0;
        CGMExtents searched;
        SeedQueue waiting;
        for (size_t next = first;; waiting.pop()) {
            m_seedTaken[next] = true;
            word.Add(m_seeds[next]);
            widthSum += m_seeds[next].Width();

            // On a halftone the word soon spans the picture, and most of its seeds then leave the band as it is.
            const CGMExtents band = word.run.extents.Inflated(static_cast<int32_t>(widthSum / word.run.count), 0);
            if (band != searched) waiting = FreeSeedsByOverlap(band);
            searched = band;
            if (waiting.empty()) return word;
            next = waiting.top().second;
        }
    }

    void JoinShapes(Word& word, const Word& seeds, const GrowthPass& pass) {
        const auto take = [&](size_t index) {
            m_shapeTaken[index] = true;
            word.Add(m_shapes[index]);
        };
        while (const std::optional<size_t> next = NextShapeOnRim(word.run.extents, seeds, pass)) take(*next);

        // A shape that lies wholly inside the word changes no later choice, so all those can wait for the end.
        const CGMExtents box = word.run.extents;
        m_shapes.ForEachMeeting(box, [&](size_t index) {
            if (!m_shapeTaken[index] && box.Contains(m_shapes[index]) && Fits(m_shapes[index], box, seeds, pass))
                take(index);
        });
    }

    // Only the rim is searched: on a halftone, a word may grow over the whole picture.
    std::optional<size_t> NextShapeOnRim(const CGMExtents& box, const Word& seeds, const GrowthPass& pass) const {
        const CGMExtents band = box.Inflated(Truncate(pass.reach * seeds.run.MeanHeight()), 0);
        const CGMExtents rim[] = {{band.left, box.top, box.left, box.bottom},
                                  {box.right, box.top, band.right, box.bottom},
                                  {box.left, box.top, box.right, box.top},
                                  {box.left, box.bottom, box.right, box.bottom}};
        LowestCost outermost;
        for (const CGMExtents& side : rim) {
            m_shapes.ForEachMeeting(side, [&](size_t index) {
                const CGMExtents& shape = m_shapes[index];
                if (!m_shapeTaken[index] && !box.Contains(shape) && Fits(shape, box, seeds, pass) &&
                    m_ink.IsGapClear(box, shape))
                    outermost.Offer(index, band.Intersection(shape).Area());
            });
        }
        return outermost.Index();
    }

    BoxGrid m_seeds;
    BoxGrid m_shapes;
    std::vector<bool> m_seedTaken;
    std::vector<bool> m_shapeTaken;
    const PictureInk& m_ink;
};

}  // namespace

bool PictureInk::IsGapClear(const CGMExtents& a, const CGMExtents& b) const {
    // The column next to each box is left out, for the sake of ragged edges.
    constexpr int32_t kMargin = 1;
    const CGMExtents shared = a.Intersection(b);
    const CGMExtents rows = shared.Height() < 2 ? a.Union(b) : shared;
    const CGMExtents gap(shared.right + 1 + kMargin, rows.top, shared.left - 1 - kMargin, rows.bottom);
    if (gap.Width() < 2) return true;

    const int32_t blockingInk = std::max(1, Truncate(gap.Height() * 5.0 / 100.0));
    return CountPixels(pixels.Crop(gap.Translated(-placement.left, -placement.top)), kMonoBlack) < blockingInk;
}

PictureWords FindWords(std::span<const CGMExtents> uprightGlyphs, std::vector<CGMExtents> shapes,
                       const PictureInk& ink) {
    int32_t widestShape = 0;
    for (const CGMExtents& shape : shapes) widestShape = std::max(widestShape, shape.Width());
    BoxGrid grid(std::move(shapes));

    std::vector<CGMExtents> seeds;
    for (const CGMExtents& glyph : uprightGlyphs)
        if (IsSeed(glyph, grid, widestShape)) seeds.push_back(glyph);
    return WordGrower(BoxGrid(std::move(seeds)), std::move(grid), ink).GrowAll();
}

}  // namespace glyphs
