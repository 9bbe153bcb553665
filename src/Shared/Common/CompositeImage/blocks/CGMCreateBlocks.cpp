/*
 * Runs the cutting of a page and hands out the blocks that result. Process makes a reduced,
 * cleaned copy of the working mono, copies that again as the map, draws the removed strokes into
 * it and sets the gap limits before the cuts start. The attempts write to the map, while the
 * working copy stays unchanged to restore it from. The tree is then flattened to its leaves, whose
 * extents stay in map pixels; extraction scales them back up to the page or the working mono.
 */
#include "blocks/CGMCreateBlocks.h"

#include <algorithm>
#include <iterator>

#include "blocks/ColorArea.h"
#include "blocks/MapScan.h"
#include "core/PixelView.h"
#include "core/Units.h"
#include "pixels/CGMHeavyMonoNoiseFilter.h"
#include "pixels/CGMShrinkIndexed.h"

namespace {

// The map's pixel values are indexes into this palette, so the order of the entries matters.
constexpr tagRGBQUAD kMapPalette[] = {kBlack, kWhite, Rgb(0, 255, 255), Rgb(0, 0, 255), Rgb(255, 0, 0)};

bool ReadsSmallPrint(const CGMDarkForestText& detector) {
    return detector.GetSmallestShapePixels() <= 4 && detector.GetAllShapes().size() > 50 &&
           detector.GetRecognizedPercent() > 15.0 && detector.GetTextHeight() < 9.9;
}

// The middle line of a stroke.
void DrawStroke(const CGMBitmap& stroke, unsigned mapResolution, CGMBitmap& map) {
    const double scale = Ratio(mapResolution, stroke.GetXDpi());
    // Positions become relative to the map's own offset. The sums are done in 64 bits and clamped
    // to the map afterwards.
    const int64_t x = int64_t{Truncate(stroke.GetDx() * scale)} - map.GetDx();
    const int64_t y = int64_t{Truncate(stroke.GetDy() * scale)} - map.GetDy();
    // A stroke of 1 pixel at half scale would shrink to nothing, so each side keeps at least 1.
    const int32_t width = std::max(1, Truncate(stroke.GetWidth() * scale));
    const int32_t height = std::max(1, Truncate(stroke.GetHeight() * scale));

    const CGMExtents bounds = BoundsOf(map);
    const auto column = [&](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, 0, bounds.right));
    };
    const auto row = [&](int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, bounds.bottom)); };
    // A stroke as wide as it is high counts as vertical.
    const CGMExtents line = stroke.GetWidth() > stroke.GetHeight()
                                ? CGMExtents(column(x), row(y + height / 2), column(x + width), row(y + height / 2))
                                : CGMExtents(column(x + width / 2), row(y), column(x + width / 2), row(y + height));
    FillBytes(map, line, blocks::kDrawnLine);
}

void CollectLeaves(CGMTextBlock& block, std::vector<CGMTextBlock>& leaves) {
    if (block.children.empty()) {
        // The leaf is copied because the tree it sits in is about to be replaced. Its parent
        // pointer would dangle after that.
        leaves.push_back(block);
        leaves.back().parent = nullptr;
    }
    for (CGMTextBlock& child : block.children) CollectLeaves(child, leaves);
}

}  // namespace

void CGMCreateBlocks::Process() {
    if (!HasInput() || m_input->IsTransparent() || m_input->HasPalette() || m_input->GetXDpi() != m_input->GetYDpi() ||
        !m_workingMono)
        return;

    const bool smallText = IsSmallText();
    const BitmapPtr workingCopy = MakeWorkingCopy(smallText);
    if (!workingCopy) return;
    // Later divisions use this resolution, so it must not be 0.
    m_mapResolution = std::max(workingCopy->GetXDpi(), 1u);
    // The map gets lines and inked colour drawn into it; the working copy must stay as it is for
    // the later attempts.
    m_output = CopyBitmap(L"CreateBlocks", *workingCopy);
    if (!m_output) return;
    m_output->SetPalette(kMapPalette, std::size(kMapPalette));
    for (const CGMBitmap* stroke : m_options.vectorComponents) DrawStroke(*stroke, m_mapResolution, *m_output);

    const CGMDarkForestText* detector = m_options.darkForestText;
    // The glyphs have to be in place before the first cut, since each new block takes its
    // orientation from them.
    if (detector) m_glyphs.emplace(*detector);
    ChooseCutParameters();
    m_counter = 0;
    m_root = {};
    m_root.extents = m_area = BoundsOf(*m_output);
    if (!detector || !detector->IsNoText()) RunAttempts(*workingCopy, m_options.allowRetry && !smallText);

    // A page that does not divide still counts as a success, only without an output.
    if (m_root.children.empty()) m_output.reset();
    Succeed();
}

// Small print whose working mono has only half the page's resolution would not survive another halving.
bool CGMCreateBlocks::IsSmallText() const {
    const CGMBitmap& mono = *m_workingMono;
    if (Ratio(m_input->GetXDpi(), mono.GetXDpi()) <= 1.99) return false;
    // Both sides are cut to whole inches first: 8.5 by 11 counts as 88, and 11 by 17 gives 187,
    // just under the limit.
    const int64_t areaSqIn = int64_t{Truncate(PixelsToInches(mono.GetHeight(), mono.GetYDpi()))} *
                             Truncate(PixelsToInches(mono.GetWidth(), mono.GetXDpi()));
    const CGMDarkForestText* detector = m_options.darkForestText;
    return areaSqIn < 188 && (!detector || detector->GetAllShapes().empty() || ReadsSmallPrint(*detector));
}

BitmapPtr CGMCreateBlocks::MakeWorkingCopy(bool smallText) {
    CGMBitmap& mono = *m_workingMono;
    uint8_t halvings = 0;
    // This brings 600 dpi down to 150 and 300 dpi to 150, while 150 dpi stays as it is.
    if (mono.GetXDpi() > 300)
        halvings = 2;
    else if (mono.GetXDpi() > 150 && !smallText)
        halvings = 1;
    // A side of 3 pixels would vanish after two halvings, so such a strip is not reduced.
    if (std::min(mono.GetWidth(), mono.GetHeight()) >> halvings == 0) halvings = 0;

    m_reductionFactor = 1 << halvings;
    BitmapPtr copy = halvings > 0 ? Run(CGMShrinkIndexed(&mono, halvings)) : CopyBitmap(L"BlockMonoCopy", mono);
    if (!copy || copy->GetXDpi() < 100) return copy;

    CGMHeavyMonoNoiseFilter filter(copy.get());
    BitmapPtr filtered = Run(filter);
    // The share is known only once the filter has run.
    m_noiseShare = filter.GetNoiseShare();
    return filtered;
}

double CGMCreateBlocks::PointsPerPixel() const { return kPointsPerInch / m_mapResolution; }

int32_t CGMCreateBlocks::ToMapPixels(double points) const { return Round(points / PointsPerPixel()); }

void CGMCreateBlocks::ChooseCutParameters() {
    const CGMDarkForestText* detector = m_options.darkForestText;
    // The limits are given in points, so they hold at any map resolution. At 150 dpi a pixel is
    // 0.48 points, which makes the column gap 10 pixels, the row gap 9 and the wide limit 900.
    // Setting the whole struct also drops what an earlier run narrowed.
    m_cut = {.colGap = ToMapPixels(5),
             .rowGap = ToMapPixels(4.5),
             .minLineGap = ToMapPixels(2),
             .wideLimit = ToMapPixels(432),
             .barHeight = ToMapPixels(4)};
    // A page made from vectors is clean enough for gaps that follow the size of its text.
    if (detector && detector->GetRecognizedCount() > 200 && m_options.fromVectors)
        m_cut.colGap = std::min(m_cut.colGap, ToMapPixels(detector->GetModalHeight() / 2.5));
    // Adding 4 before dividing keeps the gaps for colour at 1 or more; a column gap of 10 gives 3.
    // They are derived before large text widens the usual gaps, and so stay narrow.
    m_cut.colorColGap = (m_cut.colGap + 4) / 4;
    m_cut.colorRowGap = (m_cut.rowGap + 4) / 4;

    if (detector && detector->HasLargeText()) {
        m_cut.colGap = ToMapPixels(18);
        m_cut.rowGap = ToMapPixels(9);
        m_cut.minColWidth = ToMapPixels(288);
    }
}

void CGMCreateBlocks::RunAttempts(const CGMBitmap& workingCopy, bool mayRetry) {
    m_layoutCode = L"R1";
    CutRows(1, m_root);
    // Has to be read before flattening, which discards a single leaf.
    const bool isOneLine = m_root.children.size() == 1 && m_root.children.front().lineOfWords;
    FlattenBlocks();

    // Each further attempt starts from a clean map, without drawn lines or inked colour.
    const auto retry = [&](void (CGMCreateBlocks::*firstCut)(int, CGMTextBlock&), std::wstring_view layoutCode) {
        if (!m_root.children.empty()) return;
        m_layoutCode = layoutCode;
        ViewOf(*m_output).CopyFrom(ViewOf(workingCopy));
        (this->*firstCut)(1, m_root);
        FlattenBlocks();
    };
    // A first cut into columns runs at level 1, where CutColumns does not test for words of one
    // line, so it would split such a line into its words.
    if (!isOneLine) retry(&CGMCreateBlocks::CutColumns, L"C1");
    if (!mayRetry) return;

    // These narrower limits stay in force for both of the attempts that follow.
    m_cut.minLineGap = m_cut.colGap = ToMapPixels(2);
    m_cut.wideLimit = std::min(m_cut.wideLimit, Truncate(0.9 * m_output->GetWidth()));
    retry(&CGMCreateBlocks::CutRows, L"R2");
    m_cut.minColWidth = 8;
    retry(&CGMCreateBlocks::CutColumns, L"C2");
}

void CGMCreateBlocks::FlattenBlocks() {
    std::vector<CGMTextBlock> leaves;
    CollectLeaves(m_root, leaves);
    m_area = m_root.extents;
    // A single leaf means that nothing was divided. Its extents are kept as the area, which may be
    // smaller than the map when a cut only trimmed white edges.
    if (leaves.size() == 1) {
        m_area = leaves.front().extents;
        leaves.clear();
    }
    m_root.children = std::move(leaves);
}

// Goes straight to AppendBlock because the map may be gone by now, and AppendPiece needs it when
// there is a colour mask.
void CGMCreateBlocks::AddWholeAreaBlock() { AppendBlock(m_root, m_area.Inflated(1, 1)); }

CGMExtents CGMCreateBlocks::ToPixelsOf(const CGMBitmap& raster, const CGMExtents& mapExtents) const {
    const auto scale = static_cast<int32_t>(raster.GetXDpi() / m_mapResolution);
    // The margin is added before scaling, so it is one map pixel wide: with a page at 300 dpi and
    // a map at 150, a left edge of 10 becomes 9 * 2 = 18.
    const CGMExtents grown = mapExtents.Inflated(1, 1);
    return CGMExtents::FromSize(grown.left * scale, grown.top * scale, grown.Width() * scale, grown.Height() * scale)
        .Intersection(BoundsOf(raster));
}

CGMExtents CGMCreateBlocks::MapToPage(const CGMExtents& mapExtents) const {
    const CGMExtents placement = PlacementOf(*m_input);
    return ToPixelsOf(*m_input, mapExtents).Translated(placement.left, placement.top);
}

OCRBitmapPtr CGMCreateBlocks::ExtractBlock(size_t index) const {
    return CutBitmap(L"ExtractBlock", *m_input, m_root.children[index].extents.Inflated(1, 1),
                     static_cast<int>(m_input->GetXDpi() / m_mapResolution));
}

OCRBitmapPtr CGMCreateBlocks::ExtractBlockMono(size_t index) {
    const CGMTextBlock& block = m_root.children[index];
    CGMBitmap& mono = *m_workingMono;
    const CGMExtents box = ToPixelsOf(mono, block.extents);
    // This writes to the shared working mono, so it must come before the cut below. Where the box
    // already holds ink, nothing is added.
    if (block.colorBlock && m_colorMask && CountPixels(ViewOf(mono).Crop(box), kMonoBlack) == 0)
        blocks::ColorArea(*m_colorMask, block.extents, m_mapResolution).InkInto(mono);

    OCRBitmapPtr cut = CutBitmap(L"ExtractBlockMono", mono, box);
    if (!cut) return nullptr;
    cut->SetMono();
    cut->SetInverseComponent(false);
    return cut;
}
