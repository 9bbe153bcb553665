/*
 * Gathers the glyphs that lie inside a picture into words, chains the words sideways into lines
 * and returns the boxes of those tall enough to read. The height limit comes from the lines' mean
 * height or, where small print is plentiful, from how the glyph heights are distributed. Shapes
 * that no word took get two more chances, first above or below a line, then on or beside one,
 * before the limit is applied.
 */
#include "glyphs/PictureLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/Units.h"
#include "glyphs/PictureWords.h"
#include "shapes/BoxGrid.h"

namespace glyphs {
namespace {

std::vector<CGMExtents> BoxesInside(std::span<const CGMGlyphEntry> entries, const CGMExtents& area) {
    std::vector<CGMExtents> boxes;
    for (const CGMGlyphEntry& entry : entries)
        if (area.Contains(entry.extents)) boxes.push_back(entry.extents);
    return boxes;
}

// The white columns and rows between two boxes.
int32_t ColumnsBetween(const CGMExtents& a, const CGMExtents& b) { return std::max(0, -a.Intersection(b).Width()); }
int32_t RowsBetween(const CGMExtents& a, const CGMExtents& b) { return std::max(0, -a.Intersection(b).Height()); }

// Lets the last line take the nearest words beside it for as long as there are any; the first word left then begins
// the next line.
void ChainWords(const std::vector<TextRun>& words, const PictureInk& ink, std::vector<TextRun>& lines) {
    // The grid is indexed like the words, so an index found in it also serves for `words` and
    // `taken`.
    const BoxGrid grid = BoxGrid::Of(words);
    std::vector<bool> taken(words.size());
    const auto take = [&](size_t index) {
        taken[index] = true;
        lines.back().Add(words[index]);
    };
    const auto extendLastLine = [&] {
        // A copy, because take() enlarges the last line during the search; box and count must stay
        // as they were for the distances and for the comparisons below.
        const TextRun line = lines.back();
        LowestCost nearest;
        grid.ForEachMeeting(line.extents.Inflated(5 * line.extents.Height(), 0), [&](size_t index) {
            if (taken[index]) return;
            const int32_t distance = ColumnsBetween(line.extents, grid[index]);
            if (distance == 0)
                take(index);
            else if (ink.IsGapClear(line.extents, grid[index]))
                nearest.Offer(index, distance);
        });
        // Words that touch the line come first, and may bring others nearer.
        if (lines.back().count == line.count && nearest.Index()) take(*nearest.Index());
        return lines.back().count != line.count;
    };

    // Every round takes a word or moves `first` on, so the loop ends. Lines before the last one
    // are not extended again.
    for (size_t first = 0; first < words.size();) {
        if (taken[first]) {
            ++first;
        } else if (lines.empty() || !extendLastLine()) {
            lines.emplace_back();
            take(first);
        }
    }
}

// For each height among the glyphs, how many have that height or one close to it.
std::map<int32_t, double> HeightDensities(std::span<const CGMExtents> glyphBoxes) {
    std::map<int32_t, double> counts;
    for (const CGMExtents& box : glyphBoxes) ++counts[box.Height()];
    // The range of heights over the number of glyphs: 100 glyphs from 10 to 310 pixels high give
    // 3, so a glyph one pixel off counts two thirds and one three pixels off nothing. The boxes
    // must not be empty.
    const double bandwidth =
        Ratio(counts.rbegin()->first - counts.begin()->first, static_cast<double>(glyphBoxes.size()));

    std::map<int32_t, double> densities;
    for (const auto& [height, unused] : counts) {
        for (const auto& [other, count] : counts) {
            const int32_t distance = std::abs(other - height);
            if (distance < bandwidth) densities[height] += count * (bandwidth - distance) / bandwidth;
        }
    }
    // With a single height the bandwidth is 0 and nothing passes the test above, so the plain
    // counts serve instead.
    return densities.empty() ? counts : densities;
}

// Much small print in a sharp scan is text all the same: the limit then goes just below its usual height.
double SmallPrintLimitPt(std::span<const CGMExtents> glyphBoxes, double meanHeightPt, double pointsPerPixel) {
    constexpr int32_t kMinPixels = 15;
    constexpr double kMinPt = 3.0;

    const std::map<int32_t, double> densities = HeightDensities(glyphBoxes);
    const auto byDensity = [](const auto& a, const auto& b) { return a.second < b.second; };
    const auto firstPeak = std::max_element(densities.begin(), densities.end(), byDensity);
    // Searching from both ends finds the lowest and the highest of equal peaks; the usual height
    // is midway between them.
    const auto lastPeak = std::max_element(densities.rbegin(), densities.rend(), byDensity);
    const double modePt = (firstPeak->first + lastPeak->first) / 2.0 * pointsPerPixel;
    // For a usual height of 4.8 points, a mean of 4.5 and 0.12 points per pixel, the minimum is
    // 3.8, which is above both floors, 1.8 and 3.
    const double limitPt = std::max({std::min({modePt - 1.0, meanHeightPt, 4.0}), kMinPixels * pointsPerPixel, kMinPt});

    // A second, smaller size that is common too lowers it further.
    for (auto size = densities.begin(); size != firstPeak; ++size) {
        const double heightPt = size->first * pointsPerPixel;
        if (heightPt >= limitPt) break;
        // Heights come in ascending order, so the smallest one that is common and clears both
        // floors wins.
        if (size->first >= kMinPixels && heightPt >= kMinPt && size->second > 50.0) return heightPt;
    }
    return limitPt;
}

// The smaller the print, the more of it there must be to pass for text.
double MinLineHeightPt(const std::vector<TextRun>& lines, std::span<const CGMExtents> glyphBoxes,
                       double pointsPerPixel) {
    double heightSumPt = 0;
    int64_t shapes = 0;
    for (const TextRun& line : lines) {
        heightSumPt += line.MeanHeight() * pointsPerPixel;
        shapes += line.count;
    }
    // A mean over lines, not shapes, so a long line weighs no more than a short one. There must be
    // at least one line.
    const double meanHeightPt = heightSumPt / static_cast<double>(lines.size());
    if (meanHeightPt >= 5.0) return 4.0;

    if (meanHeightPt / pointsPerPixel > 15.0 && lines.size() >= 11 && shapes >= 101 && glyphBoxes.size() >= 51)
        return SmallPrintLimitPt(glyphBoxes, meanHeightPt, pointsPerPixel);
    const bool fewShapes = lines.size() >= 2 ? shapes < 40 : shapes <= 10;
    return meanHeightPt < 4.75 || fewShapes ? 6.0 : 4.0;
}

// Tells the shapes that belong to the lines although no word took them.
struct LineSurroundings {
    BoxGrid lines;
    double minHeightPt;
    double pointsPerPixel;

    // A glyph-sized shape just above or below a line.
    bool IsStraggler(const CGMExtents& shape) const {
        // At a limit of 4 points the shape must be more than 2.67 points high and 2 points wide.
        if (minHeightPt >= 1.5 * shape.Height() * pointsPerPixel ||
            0.5 * minHeightPt >= shape.Width() * pointsPerPixel || !IsLargerThan(shape, 0.25 * minHeightPt))
            return false;
        return IsNearLine(shape, shape.Inflated(0, PixelsBeyond(1.5 * minHeightPt)), RowsBetween, 1.5 * minHeightPt);
    }

    // Anything but a speck, on a line or just beside it.
    bool IsAdjacent(const CGMExtents& shape) const {
        return IsLargerThan(shape, 0.15 * minHeightPt) &&
               IsNearLine(shape, shape.Inflated(PixelsBeyond(minHeightPt), 0), ColumnsBetween, minHeightPt);
    }

    // Compares areas in square points, so a long thin shape can pass although one side is shorter
    // than `sidePt`.
    bool IsLargerThan(const CGMExtents& shape, double sidePt) const {
        return sidePt * sidePt < static_cast<double>(shape.Area()) * pointsPerPixel * pointsPerPixel;
    }
    // The two extra pixels make up for the truncation, so that the search box does not cut off
    // what the exact test in IsNearLine would accept: 4 points at 0.24 per pixel give 16 + 2.
    int32_t PixelsBeyond(double points) const { return Truncate(points / pointsPerPixel) + 2; }

    template <class Distance>
    bool IsNearLine(const CGMExtents& shape, const CGMExtents& searched, Distance distance, double limitPt) const {
        bool isNear = false;
        // The box only picks candidates, lines that share rows or columns with the shape; the
        // strict comparison in points decides.
        lines.ForEachMeeting(searched,
                             [&](size_t line) { isNear |= distance(shape, lines[line]) * pointsPerPixel < limitPt; });
        return isNear;
    }
};

}  // namespace

std::vector<CGMExtents> FindPictureLines(std::span<const CGMGlyphEntry> uprightGlyphs,
                                         std::span<const CGMGlyphEntry> allShapes, const CGMBitmap& picture,
                                         unsigned yDpi) {
    const PictureInk ink{ViewOf(picture), PlacementOf(picture)};
    const std::vector<CGMExtents> glyphBoxes = BoxesInside(uprightGlyphs, ink.placement);
    // The resolution is a divisor below, and the height statistics need at least one glyph.
    if (glyphBoxes.empty() || yDpi == 0) return {};

    PictureWords found = FindWords(glyphBoxes, BoxesInside(allShapes, ink.placement), ink);
    std::vector<TextRun> lines;
    ChainWords(found.words, ink, lines);
    if (lines.empty()) return {};

    const double pointsPerPixel = kPointsPerInch / yDpi;
    // Set before the leftover shapes join, so that they cannot shift the limit they are judged by.
    const double minHeightPt = MinLineHeightPt(lines, glyphBoxes, pointsPerPixel);
    for (const auto belongs : {&LineSurroundings::IsStraggler, &LineSurroundings::IsAdjacent}) {
        // Built anew in each round, so the second also sees lines that stragglers extended or
        // began.
        const LineSurroundings surroundings{BoxGrid::Of(lines), minHeightPt, pointsPerPixel};
        std::vector<TextRun> words;
        std::vector<CGMExtents> rest;
        for (const CGMExtents& shape : found.leftOver) {
            if ((surroundings.*belongs)(shape))
                words.push_back(TextRun::Of(shape));
            else
                rest.push_back(shape);
        }
        // What the first round turned down is offered to the second, and no shape is taken twice.
        found.leftOver = std::move(rest);
        ChainWords(words, ink, lines);
    }

    // Lines of a single shape drop out here, such as a leftover that found no company. The
    // clipping keeps the added pixel inside the picture.
    std::vector<CGMExtents> boxes;
    for (const TextRun& line : lines)
        if (line.count > 1 && line.MeanHeight() * pointsPerPixel > minHeightPt)
            boxes.push_back(line.extents.Inflated(1, 1).Intersection(ink.placement));
    return boxes;
}

}  // namespace glyphs
