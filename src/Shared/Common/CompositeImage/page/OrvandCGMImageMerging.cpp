/*
 * Turns the text pieces collected in a block into finished text components. MergeTextRecords
 * decides on extents alone which pieces belong together, with the components already filed as
 * obstacles. A joined region is then cut afresh from the block's page, and each surviving text is
 * brought to a depth that suits the colour class before it is attached. Records and rasters are
 * matched by position, so their order must not change in between.
 */
#include <new>

#include "core/CGMBlock.h"
#include "core/PixelView.h"
#include "core/Units.h"
#include "islands/CGMBuildColorIslands.h"
#include "page/BlockRasters.h"
#include "page/OptionTraits.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "page/TextMerging.h"
#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMGrayReduction256to16.h"

namespace {

// A failed analysis counts as no colour, which sends the text on to the grey conversion.
bool HasColor(CGMBitmap& text) {
    CGMBuildColorIslands islands(&text, true, CGMBuildColorIslands::Reads::Verdict);
    return Succeeds(islands) && islands.HasColor();
}

// Null when the text has too many colours for a palette.
BitmapPtr InFewColors(CGMBitmap& text) {
    CGMColorReductionto256 reduction(&text, true);
    BitmapPtr indexed = Run(reduction);
    return reduction.HasFewColors() || reduction.HasSixteenColors() ? std::move(indexed) : nullptr;
}

void ReduceLevels(CGMBitmap& gray, ENUM_CXIMAGEPLUS_TYPES type) {
    CGMGrayReduction256to16 reduction(&gray, CGMGrayReduction256to16::Output::None);
    if (!Succeeds(reduction)) return;
    const uint8_t bits = type == CXIMAGEPLUS_TYPE_MONO ? 1 : type == CXIMAGEPLUS_TYPE_FAKEMONO ? 2 : 4;
    // Only the reduction to 16 levels can be refused for its error. One and two bits are applied
    // whatever the error, because the class asks for them.
    if (bits == 4 && reduction.GetError(bits) >= 4.0) return;
    reduction.ApplyReduction(&gray, bits, true);
    gray.SetDistance(reduction.GetError(bits));
}

// The text at the depth that suits the colour class; null when it is best left as it is.
BitmapPtr InSuitableDepth(CGMBitmap& text, ENUM_CXIMAGEPLUS_TYPES type, bool reduce) {
    // HasColor stands last so that the islands are built only when neither the raster nor the
    // class has settled the matter.
    if (!text.IsGray() && !page::IsGrayClass(type) && !page::IsMonoClass(type) && HasColor(text))
        return reduce ? InFewColors(text) : nullptr;

    BitmapPtr gray = Run(CGMConvertToGray(&text));
    if (!gray) return nullptr;
    gray->SetGGG(true);
    if (reduce) ReduceLevels(*gray, type);
    return gray;
}

}  // namespace

void OrvandCGMImage::MergeOCRTextComponents(CGMBlock& block) {
    if (block.textComponents.empty()) return;
    std::vector<OCRBitmapPtr> texts = std::exchange(block.textComponents, {});

    std::vector<page::MergeRecord> records;
    for (const BitmapPtr& obstacle : m_components) records.push_back({page::ExtentsOnPage(*obstacle, *block.page)});
    // The obstacles come first, so text i is record firstText + i: with 2 obstacles, text 0 is
    // record 2.
    const size_t firstText = records.size();
    for (const OCRBitmapPtr& text : texts) {
        records.push_back({.extents = page::ExtentsOnPage(*text, *block.page),
                           .mergeable = text->GetMustOCR() && text->IsMergeable() && text->GetBlock() == &block,
                           .textAngle = text->GetComponentTextAngle(),
                           .textLanguage = text->GetComponentTextLanguage(),
                           .lineBoxes = text->LineBoxes()});
    }
    page::MergeTextRecords(records);

    // Records that the merge appended have no raster yet. They get null entries here, and the loop
    // cuts their pixels from the page.
    texts.resize(records.size() - firstText);
    for (size_t i = 0; i < texts.size(); ++i) {
        page::MergeRecord& record = records[firstText + i];
        OCRBitmapPtr text = std::move(texts[i]);
        if (record.absorbed) continue;
        if (!text) text = CombineTextComponents(block, record.extents);

        // Text that is to be painted into one raster keeps all its tones.
        const BitmapPtr converted = InSuitableDepth(*text, m_type, !page::MergesAllText(m_sortOrder));
        // This refers to one of the two rasters above, so both must live until the copy is made.
        const CGMBitmap& pixels = converted ? *converted : *text;
        OCRBitmapPtr filed = CopyOCRBitmap(L"TextComponent", pixels);
        if (!filed) throw std::bad_alloc();
        filed->SetComponentTextAngle(record.textAngle);
        filed->SetComponentTextLanguage(record.textLanguage);
        filed->LineBoxes() = std::move(record.lineBoxes);
        AttachOCR(std::move(filed), true, false);
    }
}

OCRBitmapPtr OrvandCGMImage::CombineTextComponents(const CGMBlock& block, const CGMExtents& region) const {
    const CGMBitmap& source = *block.page;
    const CGMExtents origin = PlacementOf(source);
    // The region is in page coordinates but the cut counts from the raster's corner: a left edge
    // of 500 on a raster placed at 120 is cut at 380.
    OCRBitmapPtr combined = CutBitmap(L"CombineTextComponents", source, region.Translated(-origin.left, -origin.top));
    if (!combined) throw std::bad_alloc();
    MarkForOCR(*combined, true);
    return combined;
}
