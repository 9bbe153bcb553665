// Block classification: each block of the page is measured, judged by the rules of ClassificationRules.h, and handed to
// one builder or erased.

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/OSDResults.h"
#include "glyphs/CGMDarkForestText.h"
#include "lines/CGMMarkLines.h"
#include "page/BlockRasters.h"
#include "page/BuilderOptions.h"
#include "page/ClassificationRules.h"
#include "page/OrvandCGMImage.h"
#include "pixels/CGMTrivialBlockCheck.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

using page::BlockKind;
using page::BlockProbe;

// Makes up for the ink that the heavy noise filter has taken.
constexpr double kHeavyNoiseInkPercent = 10.0;
// The thickest an underline may be, as a share of its length.
constexpr double kUnderlineMaxRatio = 0.09;

// One more level of nesting, for as long as it lives.
class NestedLevel {
public:
    // The pre-increment yields the caller's counter itself, so m_depth refers to that variable and
    // the destructor takes the level back on every way out of the scope.
    explicit NestedLevel(int32_t& depth) : m_depth(++depth) {}
    NestedLevel(const NestedLevel&) = delete;
    NestedLevel& operator=(const NestedLevel&) = delete;
    ~NestedLevel() { --m_depth; }

private:
    int32_t& m_depth;
};

// Sizes are turned into square inches, ratios and percentages, so that the rules need not know the
// resolution. A mono of 600 by 300 pixels at 300 dpi gives 180,000 / 90,000 = 2 square inches and
// an aspect of 0.5.
page::BlockMeasures MeasureBlock(CGMExtractShapeExtents& extraction, const CGMBitmap& mono) {
    const ShapeCensus& census = extraction.ComputeStatistics();
    const double width = mono.GetWidth();
    const double height = mono.GetHeight();
    page::ShapeMeasures largest{.xDpi = mono.GetXDpi(), .yDpi = mono.GetYDpi()};
    // Without a largest shape its sizes keep their defaults, while the resolution is set all the
    // same.
    if (census.largestShape) {
        largest.width = census.largestShape->extents.Width();
        largest.height = census.largestShape->extents.Height();
        largest.inkPixels = census.largestShape->inkPixels;
    }
    return {.shapes = static_cast<int32_t>(extraction.GetShapes().size()),
            .text = census.textCount,
            .wide = census.wideCount,
            .large = census.largeCount,
            .flat = census.flatCount,
            .lineLike = census.lineCount,
            .thin = census.thinCount,
            .nonText = census.nonTextCount,
            .dust = census.dustCount,
            .dots = extraction.GetDotCount(),
            .glyphs = extraction.GetGlyphMatches().all,
            .inkPercent = page::InkPercent(mono),
            .largestInkPercent = Percent(census.largestInkSqPt, census.blockAreaSqPt),
            .largest = largest,
            .areaSqIn = Ratio(width * height, static_cast<double>(mono.GetXDpi()) * mono.GetYDpi()),
            .aspect = Ratio(height, width),
            .sideRatio = page::SideRatio(mono)};
}

// In so small a block only a lone shape can count as punctuation; none, or two and more, make it
// trash. The measures are filled in on a copy, because the list is const.
BlockKind ClassifyTinyBlock(const std::vector<CGMShapeExtents>& shapes, const CGMBitmap& mono) {
    if (shapes.size() != 1) return BlockKind::Trash;
    CGMShapeExtents shape = shapes.front();
    shape.EnsureMeasures(mono);
    return page::IsPunctuation(page::MeasuresOf(shape, mono)) ? BlockKind::Mark : BlockKind::Trash;
}

// With no shapes to judge, the size of the block decides, in whole points: 10 pixels at 300 dpi
// are 2.4 points and count as 2.
BlockKind ClassifyShapelessBlock(const CGMBitmap& block) {
    const bool rule = page::IsThinRule(Truncate(PixelsToPoints(block.GetWidth(), block.GetXDpi())),
                                       Truncate(PixelsToPoints(block.GetHeight(), block.GetYDpi())));
    return rule ? BlockKind::Mark : BlockKind::Trash;
}

// The dust is judged as one set and not shape by shape, so it is kept or dropped together.
bool IsDustWorthKeeping(const std::vector<CGMShapeExtents>& shapes, const CGMBitmap& mono) {
    std::vector<page::ShapeMeasures> dust;
    std::ranges::transform(shapes, std::back_inserter(dust),
                           [&](const auto& shape) { return page::MeasuresOf(shape, mono); });
    return page::IsDustWorthKeeping(dust);
}

// Dust that turns out to be worth keeping is counted as text in the measures.
page::BlockVerdict Classify(page::BlockMeasures& measures, const std::vector<CGMShapeExtents>& shapes,
                            const CGMBitmap& block, const CGMBitmap& mono, const page::PageTraits& traits) {
    if (shapes.empty()) return {ClassifyShapelessBlock(block)};
    // A block of nothing but dust has three ways out: a lone short rule becomes a thin picture,
    // dust not worth keeping is trash, and the rest goes on to the general rules as text.
    if (measures.IsAllDust() && !measures.HasOnlyFlatLines()) {
        if (shapes.size() == 1 && page::IsShortRule(page::MeasuresOf(shapes.front(), mono)))
            return {BlockKind::ThinPicture};
        if (!IsDustWorthKeeping(shapes, mono)) return {BlockKind::Trash};
        // The count moves rather than being copied, so no shape counts twice: 12 specks add 12 to
        // text and leave dust at 0. The caller's measures change too.
        measures.text += std::exchange(measures.dust, 0);
    }
    return page::ClassifyBlock(measures, traits);
}

page::PageTraits TraitsOf(const CGMDarkForestText& detector, bool scriptText) {
    return {.noText = detector.IsNoText(),
            .largeText = detector.HasLargeText(),
            .scriptIsText = scriptText && (detector.GetScriptBits() & (kScriptsCjk | kScriptHebrew)) != 0};
}

bool HasUnderlines(CGMBitmap& mono, const CGMBitmap& component) {
    CGMMarkLines lines(&mono, {.maxRatio = kUnderlineMaxRatio, .sourceBitmap = &component});
    lines.ProcessUnderlinesAndBoxes();
    return !lines.GetUnderlines().empty();
}

}  // namespace

// Tries the special kinds in turn and falls back on the general rules. A special builder that
// returns true has dealt with the block, so nothing after it may build it again; one that returns
// false leaves the block to the next step.
bool OrvandCGMImage::ProcessOCRBlock(CGMBitmap& component, OCRBitmapPtr block, BitmapPtr blockMono, bool heavyNoise,
                                     bool deepTables, CGMDarkForestText& detector) {
    if (!block || !blockMono) return false;
    // This only refers to the raster that blockMono owns, so it must not be read once blockMono
    // has been moved into BuildBlock.
    CGMBitmap& mono = *blockMono;
    const page::PageTraits traits = TraitsOf(detector, m_scriptText);

    CGMExtractShapeExtents extraction(&mono, {.textSizePt = traits.largeText ? detector.GetModalHeight() : 0,
                                              .scriptBits = detector.GetScriptBits()});
    CGMTrivialBlockCheck size(block.get());
    if (!Succeeds(extraction) || !Succeeds(size)) return false;
    const std::vector<CGMShapeExtents>& shapes = extraction.GetShapes();

    // These blocks leave before the costlier steps. A narrow one is trash whatever its shapes are,
    // even when it is also too small. The ink percentage may be 0 because neither Trash nor Mark
    // reads it.
    if (size.IsTooNarrow() || size.IsTooSmall()) {
        const BlockKind kind = size.IsTooNarrow() ? BlockKind::Trash : ClassifyTinyBlock(shapes, mono);
        return BuildBlock(kind, *block, std::move(blockMono), /*inkPercent=*/0, detector);
    }
    if (shapes.size() == 1 && ProcessOCRCheckBox(shapes.front(), *block, mono)) return true;

    // Must come before MeasureBlock, which copies the number of glyph matches into the measures.
    if (page::HasGlyphCensus(detector.GetAllShapes().size()))
        extraction.CountDarkForestMatches(detector.GetUprightGlyphs(), detector.GetGlyphs90(), detector.GetGlyphs270());
    page::BlockMeasures measures = MeasureBlock(extraction, mono);
    if (ProcessOCRGradientComponent(*block, measures)) return true;

    // Added only after the gradient check, which thus sees the ink as measured. A block with 3
    // percent is classified, and built, as one with 13.
    if (heavyNoise) measures.inkPercent += kHeavyNoiseInkPercent;
    page::BlockVerdict verdict = Classify(measures, shapes, *block, mono, traits);
    // The level is raised before MayOpenBorder looks at it, so the depth includes this block. It
    // falls again at the end of this scope, before BuildBlock runs. A border that is not opened
    // leaves the verdict's own kind to be built below.
    if (verdict.probe == BlockProbe::Border) {
        const NestedLevel level(m_borderDepth);
        if (page::MayOpenBorder(m_borderDepth, deepTables) && ProcessOCRBorderComponent(*block, blockMono, detector))
            return true;
    }
    if (verdict.probe == BlockProbe::Underlines && HasUnderlines(mono, component)) verdict.kind = BlockKind::Text;
    if (verdict.kind == BlockKind::TextBesidePicture) {
        // The box is copied before LiftPicture paints the picture out of the mono. A block without
        // shapes cannot get here, since Classify answers it with Mark or Trash.
        const CGMExtents picture = extraction.ComputeStatistics().largestShape->extents;
        if (!LiftPicture(*block, mono, picture, detector)) return false;
    }
    return BuildBlock(verdict.kind, *block, std::move(blockMono), measures.inkPercent, detector);
}

// Only the picture builder takes the mono over. The text builder borrows it, and it is freed when
// this method returns.
bool OrvandCGMImage::BuildBlock(BlockKind kind, CGMOCRBitmap& block, BitmapPtr mono, double inkPercent,
                                const CGMDarkForestText& detector) {
    switch (kind) {
        // Erasing the block in its parent is the whole job, so it counts as success and files no
        // component.
        case BlockKind::Trash: block.ClearInParent(); return true;
        case BlockKind::Mark: return ProcessOCRTextComponent(block, *mono, {.searchUnderlines = false}, detector);
        case BlockKind::Text:
        case BlockKind::TextBesidePicture:
        case BlockKind::SingleGlyph:
            return ProcessOCRTextComponent(block, *mono, {.singleShape = kind == BlockKind::SingleGlyph}, detector);
        case BlockKind::Picture:
        case BlockKind::ThinPicture:
            return ProcessOCRImageComponent(block, std::move(mono), kind == BlockKind::ThinPicture, inkPercent,
                                            detector);
    }
    return false;
}
