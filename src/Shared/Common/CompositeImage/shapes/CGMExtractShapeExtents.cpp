/*
 * Joins the black runs of a mono raster into shapes and sorts these by box area into recorded
 * shapes and dots that are merely counted. Both extractions share this walk, and each replaces the
 * recorded list and drops the census and the marked copy that belonged to the old one. The verdict
 * on text rests on the census, which is taken on demand from the recorded list, so an extraction
 * has to come first. Marking needs PrepareMarkBitmap before it, and finds a shape in the copy by
 * its seed pixel.
 */
#include "shapes/CGMExtractShapeExtents.h"

#include <array>
#include <tuple>

#include "core/FloodFill.h"
#include "core/PixelView.h"
#include "core/Units.h"
#include "shapes/RunLabeler.h"

namespace {

template <class Visitor>
void ForEachShape(const CGMBitmap& mono, Visitor visit) {
    shapes::RunLabeler<Connectivity::Eight> labeler;
    shapes::ForEachBlackRun(ViewOf(mono), [&](int y, int left, int right) { labeler.Add(y, left, right); });

    // Only the box moves by the raster's offset; the seed stays in the raster's own coordinates,
    // because MarkShape addresses pixels with it. With an offset of 100, a shape that starts at
    // its left edge in column 5 gets left 105 and seedX 5.
    const auto dx = static_cast<int32_t>(mono.GetDx());
    const auto dy = static_cast<int32_t>(mono.GetDy());
    labeler.ForEachRegion([&](const auto& region) {
        visit(CGMShapeExtents{.extents = region.box.Translated(dx, dy),
                              .seedX = region.firstX,
                              .seedY = region.box.top,
                              .inkPixels = region.pixels});
    });
}

int64_t MinimumBoxArea(const CGMBitmap& mono, int sizeDivisor) {
    // Only the square of the divisor counts, so its sign does not; 0 is taken for 1.
    const int64_t divisor = sizeDivisor == 0 ? 1 : sizeDivisor;
    // At 300 dpi and a divisor of 32 this is 90000 / 1024, or 87 pixels.
    const auto area =
        static_cast<int64_t>(uint64_t{mono.GetXDpi()} * mono.GetYDpi() / static_cast<uint64_t>(divisor * divisor));
    // At low resolutions the quotient gets too small to tell shapes from specks: 72 dpi and 32
    // give 5, which becomes 3.
    if (area >= 6) return area;
    return mono.GetXDpi() <= 150 ? 3 : 4;
}

// A hyphen or a minus sign that stands alone in its block is all that the block has to say.
bool IsShortDash(const CGMShapeExtents& dot, int64_t minimumArea) {
    // With a minimum of 87, a solid box of 12 by 4 passes: its ratio is 0.33 and twice its area is
    // 96. A box of 10 by 4 stays a dot, as 80 falls short.
    return Ratio(dot.extents.Height(), dot.extents.Width()) < 0.42 && dot.Density() > 0.9 &&
           2 * dot.extents.Area() >= minimumArea;
}

// All four edges take part, so two boxes rank equal only when they are identical. Sorting and
// searching must both use this order.
bool BoxPrecedes(const CGMExtents& a, const CGMExtents& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}

}  // namespace

void CGMExtractShapeExtents::Process() {
    m_census.reset();
    m_dotCount = 0;
    if (!HasInput() || !m_input->IsMono()) return;
    m_output.reset();
    m_shapes.clear();

    const int64_t minimumArea = MinimumBoxArea(*m_input, m_options.sizeDivisor);
    CGMShapeExtents lastDot;
    ForEachShape(*m_input, [&](const CGMShapeExtents& shape) {
        if (shape.extents.Area() >= minimumArea) {
            m_shapes.push_back(shape);
        } else {
            ++m_dotCount;
            lastDot = shape;
        }
    });
    // With a count of one, the last dot is the only one. It moves to the shapes, so it no longer
    // counts as a dot.
    if (m_shapes.empty() && m_dotCount == 1 && IsShortDash(lastDot, minimumArea)) {
        m_shapes.push_back(lastDot);
        m_dotCount = 0;
    }

    m_blockPixels = BoundsOf(*m_input).Area();
    Succeed();
}

void CGMExtractShapeExtents::ExtractNoiseExtents(int32_t maxWidth, int32_t maxHeight, int32_t pixelLimit) {
    if (!HasInput() || !m_input->IsMono()) return;
    m_census.reset();
    m_output.reset();
    m_shapes.clear();
    ForEachShape(*m_input, [&](const CGMShapeExtents& shape) {
        if (shape.inkPixels < pixelLimit && shape.extents.Width() <= maxWidth && shape.extents.Height() <= maxHeight)
            m_shapes.push_back(shape);
    });
}

const ShapeCensus& CGMExtractShapeExtents::ComputeStatistics() {
    if (!m_census) {
        m_census = shapes::TakeCensus(m_shapes, {.yDpi = m_input ? m_input->GetYDpi() : 0,
                                                 .blockPixels = m_blockPixels,
                                                 .textSizePt = m_options.textSizePt,
                                                 .glyphMatches = m_matches.all,
                                                 .hasScript = m_options.scriptBits != 0});
    }
    return *m_census;
}

bool CGMExtractShapeExtents::IsText(Strictness strictness) {
    const ShapeCensus& census = ComputeStatistics();
    const bool strict = strictness == Strictness::Strict;
    const auto shapeCount = static_cast<double>(m_shapes.size());
    // Dust is left out of the whole: with 50 shapes, 10 of them dust and 36 text, the share is 90
    // percent, not 72.
    const double textPercent = Percent(census.textCount, shapeCount - census.dustCount);
    const double widePercent = Percent(census.wideCount, shapeCount - census.dustCount);

    if (census.largeCount > 0) return false;
    // Strict allows no thin shape. Lenient bears a few among plenty of text: 3 beside 40 text
    // shapes are 7.5 percent and pass, 4 don't.
    if (census.thinCount > 0 && (strict || textPercent <= 80 || Percent(census.thinCount, census.textCount) > 7.5))
        return false;
    if (Percent(census.dustCount, shapeCount) > (strict ? 30 : 35)) return false;
    if (Percent(census.lineCount, shapeCount) > 10 &&
        PixelsToPoints(census.largestShape->extents.Width(), m_input->GetXDpi()) > 100)
        return false;
    if (textPercent <= 85 || widePercent >= 15) return false;

    // A few big shapes in a cloud of dots are a picture.
    const double meanBoxSqPt = Ratio(census.textAreaSqPt, census.textCount);
    // Ten text shapes of 60 square points each fail with 31 dots around them, but not with 30.
    if (census.textCount < 20 && meanBoxSqPt > 50.4 && m_dotCount > 3 * census.textCount) return false;
    return meanBoxSqPt > 12.6;
}

void CGMExtractShapeExtents::PrepareMarkBitmap() {
    // Blue, green, red: black, white, magenta, light blue and blue.
    static constexpr std::array<tagRGBQUAD, 5> kPalette{
        {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}, {0xFF, 0, 0xFF, 0}, {0xFF, 0xC4, 0x88, 0}, {0xFF, 0, 0, 0}}};

    if (!HasInput()) return;
    m_output = CopyBitmap(L"ExtractShapeExtents", *m_input);
    if (m_output) m_output->SetPalette(kPalette.data(), kPalette.size());
}

bool CGMExtractShapeExtents::MarkShape(const CGMShapeExtents& shape, uint8_t value) {
    if (!m_output) return false;
    const PixelView<uint8_t> marks = ViewOf(*m_output);
    // A shape that is already marked fails this test, so it keeps its first value.
    if (marks.At(shape.seedX, shape.seedY, kMonoWhite) != kMonoBlack) return false;
    FloodFill<Connectivity::Eight>(marks, shape.seedX, shape.seedY, EqualTo(kMonoBlack), value, m_fillBuffer);
    return true;
}

CGMExtractShapeExtents::BoxSet::BoxSet(const std::vector<CGMShapeExtents>& shapes) {
    m_sorted.reserve(shapes.size());
    for (const CGMShapeExtents& shape : shapes) {
        m_sorted.push_back(shape.extents);
        m_bounds = m_bounds.Union(shape.extents);
    }
    std::ranges::sort(m_sorted, BoxPrecedes);
}

bool CGMExtractShapeExtents::BoxSet::Search(const CGMExtents& box) const {
    return std::ranges::binary_search(m_sorted, box, BoxPrecedes);
}
