#include "shapes/CGMRemoveScannerNoise.h"

#include <algorithm>
#include <vector>

#include "core/PixelView.h"
#include "core/Units.h"
#include "islands/IslandMap.h"
#include "pixels/CGMShrinkIndexed.h"
#include "shapes/CGMExtractShapeExtents.h"
#include "shapes/ScannerNoiseRules.h"

namespace {

constexpr int kSizeDivisor = 4;  // shapes of a quarter inch square and more
constexpr uint8_t kNoiseMark = 2;

// Reduced, and dilated so that a broken shadow becomes one shape.
BitmapPtr MakeWorkingCopy(CGMBitmap& mono) {
    int halvings = CGMBitmap::GetMaskReductionFactor(&mono);
    if (std::max(mono.GetXDpi(), mono.GetYDpi()) < 305) halvings = std::min(halvings, 1);

    BitmapPtr copy =
        halvings == 0 ? CopyBitmap(L"NonShrink2x", mono) : Run(CGMShrinkIndexed(&mono, static_cast<uint8_t>(halvings)));
    if (!copy) return nullptr;
    // Shapes are judged against the raster's own edges, wherever it lies on the page.
    copy->SetOffset(0, 0);
    copy->Dilate();
    return copy;
}

// How much of a strip along the sides of a shape's box that lie at the page's edges is ink, `reach` pixels wide: all of
// it for the frame of a lid, which is solid across its width.
double StripInkPercentAlongEdges(const CGMBitmap& page, const CGMExtents& box, const shapes::EdgeMeasures& m,
                                 int reach) {
    const PixelView<const uint8_t> view = ViewOf(page).Crop(box);
    const int width = view.Width();
    const int height = view.Height();
    int64_t strip = 0;
    int64_t ink = 0;
    for (int y = 0; y < height; ++y) {
        // Row 0 lies on the side of the page's row 0, which the measures call its top.
        const bool rowNear = (m.top.touched && y < reach) || (m.bottom.touched && height - 1 - y < reach);
        const std::span<const uint8_t> row = view.Row(y);
        for (int x = 0; x < width; ++x) {
            if (!rowNear && !(m.left.touched && x < reach) && !(m.right.touched && width - 1 - x < reach)) continue;
            ++strip;
            ink += row[static_cast<size_t>(x)] == kMonoBlack;
        }
    }
    return Percent(static_cast<double>(ink), static_cast<double>(strip));
}

std::vector<CGMShapeExtents> FindNoise(const CGMExtractShapeExtents& extractor, const CGMBitmap& page,
                                       const CGMRemoveScannerNoise::Options& options) {
    std::vector<CGMShapeExtents> noise;
    double inkSqIn = 0;
    for (CGMShapeExtents shape : extractor.GetShapes()) {
        shapes::EdgeMeasures measures =
            shapes::MeasureAgainstEdges(shape.extents, shape.inkPixels, page, options.isSheet);
        if (shapes::MayBeCompactPrint(measures)) {
            // The strip is as wide as the thickest stroke in the box, which a lid's frame is.
            shape.EnsureMeasures(page);
            measures.edgeStripInkPercent =
                StripInkPercentAlongEdges(page, shape.BoxIn(page), measures, 2 * shape.deepest + 1);
        }
        if (!shapes::IsScannerNoise(measures, options.removeBlobs)) continue;
        noise.push_back(shape);
        inkSqIn = measures.inkSqPt / (kPointsPerInch * kPointsPerInch);
    }
    // One shape with that much ink is more likely the page's own background.
    if (noise.size() == 1 && inkSqIn > 4.0) noise.clear();
    return noise;
}

// An outermost line with some noise on it is noise from end to end.
void CompleteBorderLines(PixelView<uint8_t> mask) {
    const CGMExtents all = mask.Bounds();
    for (const CGMExtents& border :
         {CGMExtents(0, 0, all.right, 0), CGMExtents(0, all.bottom, all.right, all.bottom),
          CGMExtents(0, 0, 0, all.bottom), CGMExtents(all.right, 0, all.right, all.bottom)}) {
        const PixelView<uint8_t> line = mask.Crop(border);
        if (CountPixels(line, kMonoBlack) * 100 / line.Area() > 1) line.Fill(kMonoBlack);
    }
}

BitmapPtr MakeMask(CGMExtractShapeExtents& extractor, const std::vector<CGMShapeExtents>& noise) {
    extractor.PrepareMarkBitmap();
    for (const CGMShapeExtents& shape : noise) extractor.MarkShape(shape, kNoiseMark);
    BitmapPtr mask(extractor.TakeOutput());
    if (!mask) return nullptr;

    TransformPixels(ViewOf(*mask), ViewOf(*mask),
                    [](uint8_t value) { return value == kNoiseMark ? kMonoBlack : kMonoWhite; });
    mask->Dilate();
    CompleteBorderLines(ViewOf(*mask));
    return mask;
}

// The colour mask has a frame of one pixel, and is of use at the noise mask's resolution or at half of it.
void SpareColor(CGMBitmap& mask, const CGMBitmap& colorMask) {
    const PixelView<const uint8_t> colors = ViewOf(colorMask).Crop(BoundsOf(colorMask).Inflated(-1, -1));
    const PixelView<uint8_t> noise = ViewOf(mask);
    for (const int shift : {0, 1}) {
        if (mask.GetXDpi() != colorMask.GetXDpi() << shift || mask.GetYDpi() != colorMask.GetYDpi() << shift ||
            noise.Width() >> shift != colors.Width() || noise.Height() >> shift != colors.Height())
            continue;

        for (int y = 0; y < colors.Height() << shift; ++y) {
            const uint8_t* colorRow = colors.Row(y >> shift).data();
            uint8_t* noiseRow = noise.Row(y).data();
            for (int x = 0; x < colors.Width() << shift; ++x)
                if (colorRow[x >> shift] == islands::kIsland) noiseRow[x] = kMonoWhite;
        }
    }
}

}  // namespace

void CGMRemoveScannerNoise::Process() {
    if (!HasInput()) return;
    const BitmapPtr workingCopy = MakeWorkingCopy(*m_input);
    if (!workingCopy) return;

    CGMExtractShapeExtents extractor(workingCopy.get(), {.sizeDivisor = kSizeDivisor});
    if (!Succeeds(extractor)) return;
    const std::vector<CGMShapeExtents> noise = FindNoise(extractor, *workingCopy, m_options);
    if (noise.empty()) return;

    m_output = MakeMask(extractor, noise);
    if (!m_output) return;
    if (m_colorMask) SpareColor(*m_output, *m_colorMask);
    Succeed();
}
