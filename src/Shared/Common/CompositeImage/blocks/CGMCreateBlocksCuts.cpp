/*
 * Builds the tree of blocks by cutting rows and columns in turn. CutRows and CutColumns each scan
 * their block's part of the map, append the pieces they find and then call each other on those
 * pieces. A block that gets no pieces ends its branch and stays a leaf. The gap that is wide
 * enough to cut depends on the block's colour and on the glyphs inside it, which are looked up in
 * page coordinates, while the cuts themselves work in map pixels.
 */
#include <algorithm>

#include "blocks/CGMCreateBlocks.h"
#include "blocks/CuttingRules.h"
#include "blocks/MapScan.h"
#include "core/Units.h"

namespace {

// The block has at least two children.
blocks::ColumnPieces MeasurePieces(const CGMTextBlock& block, int32_t lineSplits, double pointsPerPixel) {
    const std::vector<CGMTextBlock>& pieces = block.children;
    int32_t gapSum = 0;
    int32_t maxGap = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const int32_t gap = pieces[i].extents.left - pieces[i - 1].extents.right;
        gapSum += gap;
        maxGap = std::max(maxGap, gap);
    }
    int32_t widthSum = 0;
    int32_t minWidth = pieces.front().extents.Width();
    int32_t maxWidth = 0;
    for (const CGMTextBlock& piece : pieces) {
        widthSum += piece.extents.Width();
        minWidth = std::min(minWidth, piece.extents.Width());
        maxWidth = std::max(maxWidth, piece.extents.Width());
    }

    // Cuts at drawn lines don't count as gaps between words. For 4 pieces without such lines and
    // gaps of 6, 8 and 10 pixels at 0.48 points each, the mean gap is 24 * 0.48 / 3 = 3.84 points
    // and the largest 4.8.
    const int32_t count = static_cast<int32_t>(pieces.size()) - lineSplits;
    return {.count = count,
            .partedByLine = lineSplits > 0,
            .heightPt = block.extents.Height() * pointsPerPixel,
            .meanGapPt = Ratio(gapSum * pointsPerPixel, count - 1),
            .maxGapPt = maxGap * pointsPerPixel,
            .meanWidthPt = Ratio(widthSum * pointsPerPixel, count),
            .minWidthPt = minWidth * pointsPerPixel,
            .maxWidthPt = maxWidth * pointsPerPixel,
            .firstIsNarrowest = pieces.front().extents.Width() == minWidth};
}

}  // namespace

void CGMCreateBlocks::CutRows(int level, CGMTextBlock& block) {
    const CGMExtents& box = block.extents;
    // The scan counts from the corner of the box, so the box's own offset is added back to each
    // piece.
    const PixelView<const uint8_t> pixels = ViewOf(*m_output).Crop(box);
    const int gapLimit = RowGapLimit(block);
    const auto bandFrom = [&](int32_t y) { return blocks::NextBand(pixels, y, gapLimit, m_cut); };
    for (auto band = bandFrom(0); band; band = bandFrom(band->resumeAt))
        AppendPiece(block, {box.left, box.top + band->first, box.right, box.top + band->last}, level);

    // The next level starts only when all pieces are in. Adding to this vector later could move
    // the children and leave the parent pointers of their own pieces dangling.
    for (CGMTextBlock& child : block.children) CutColumns(level + 1, child);
}

void CGMCreateBlocks::CutColumns(int level, CGMTextBlock& block) {
    const CGMExtents& box = block.extents;
    const PixelView<const uint8_t> pixels = ViewOf(*m_output).Crop(box);
    const int gapLimit = ColumnGapLimit(block);
    // Low blocks get a minimum width of 8 pixels unless a larger one has been set for the page.
    const int32_t minWidth = m_cut.minColWidth == 0 && box.Height() < 20 ? 8 : m_cut.minColWidth;
    int32_t lineSplits = 0;
    const auto groupFrom = [&](int32_t x) { return blocks::NextGroup(pixels, x, gapLimit, minWidth); };
    for (auto group = groupFrom(0); group; group = groupFrom(group->resumeAt)) {
        AppendPiece(block, {box.left + group->first, box.top, box.left + group->last, box.bottom}, level);
        lineSplits += group->endedAtLine;
    }

    const bool upright =
        std::ranges::all_of(block.children, [](const CGMTextBlock& child) { return child.textAngle == 0; });
    // Level 1 is the whole map, which is never treated as a single line. MeasurePieces needs the
    // two pieces that are asked for here.
    if (level >= 2 && block.children.size() >= 2 && upright &&
        blocks::AreWordsOfOneLine(MeasurePieces(block, lineSplits, PointsPerPixel()))) {
        // Dropping the pieces makes the block a leaf again, and the loop below then has nothing to
        // cut.
        block.children.clear();
        block.lineOfWords = true;
    }
    for (CGMTextBlock& child : block.children) CutRows(level + 1, child);
}

int CGMCreateBlocks::RowGapLimit(const CGMTextBlock& block) const {
    if (m_glyphs) {
        // In turned text, the gaps between rows are the spaces between words.
        const CGMExtents onPage = MapToPage(block.extents);
        const int32_t turned = m_glyphs->Turned90(onPage).count;
        // With 80 turned glyphs and 20 upright ones the share is 80 percent, so a column gap of 10
        // raises the row limit to 20.
        if (turned > 0 && Percent(turned, turned + m_glyphs->Upright(onPage).count) > 79.0)
            return std::max(2, 2 * m_cut.colGap);
    }
    return block.colorBlock ? m_cut.colorRowGap : m_cut.rowGap;
}

// Larger letters have wider spaces between their words.
int CGMCreateBlocks::ColumnGapLimit(const CGMTextBlock& block) const {
    if (block.colorBlock) return m_cut.colorColGap;
    const CGMDarkForestText* detector = m_options.darkForestText;
    if (!detector || detector->GetScriptBits() != 0 ||
        detector->GetUnrecognized().size() >= detector->GetAllShapes().size())
        return m_cut.colGap;

    // The glyphs exist whenever there is a detector, because Process sets them up together.
    const blocks::GlyphsInside upright = m_glyphs->Upright(MapToPage(block.extents));
    if (upright.count == 0) return m_cut.colGap;
    const auto glyphHeight = static_cast<int32_t>(upright.heightSum / upright.count) + 1;
    const int32_t dots = detector->GetDotCount();
    if (dots >= 30 && glyphHeight <= 60) return m_cut.colGap;
    // A height sum of 290 over 10 glyphs gives 30, so the limit is 15 without dots and 10 with a
    // few of them, but no less than the usual column gap.
    return std::max(m_cut.colGap, glyphHeight / (dots > 0 ? 3 : 2));
}

// A piece that is the whole block divides nothing.
void CGMCreateBlocks::AppendPiece(CGMTextBlock& parent, const CGMExtents& extents, int level) {
    // This also ends the recursion, as the block gets no child that could be cut again.
    if (extents == parent.extents) return;
    CGMTextBlock& piece = AppendBlock(parent, extents);
    piece.level = level;
    // Must be set before the colour is marked, since MarkColour looks for coloured ancestors
    // through it.
    piece.parent = &parent;
    if (m_colorMask) piece.MarkColour(*m_colorMask, *m_output);
}

CGMTextBlock& CGMCreateBlocks::AppendBlock(CGMTextBlock& parent, const CGMExtents& extents) {
    // The counter is the number the new block is about to get. A later sibling has at least 1, so
    // 0 is free to mark the last.
    if (!parent.children.empty()) parent.children.back().next = m_counter;
    // The reference returned is good only until the next block is appended to the same parent.
    CGMTextBlock& block = parent.children.emplace_back();
    block.extents = extents;
    block.sequence = m_counter++;
    block.SetOrientation(m_glyphs ? &*m_glyphs : nullptr, MapToPage(extents), m_options.osd);
    return block;
}
