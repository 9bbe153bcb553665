// The builders of graphics: tints, check boxes, and the lines of tables and frames.

#include <optional>
#include <utility>

#include "core/CGMBlock.h"
#include "core/PixelView.h"
#include "core/Units.h"
#include "page/BlockRasters.h"
#include "page/BuilderRules.h"
#include "page/ClassificationRules.h"
#include "page/Graphics.h"
#include "page/OrvandCGMImage.h"
#include "page/OrvandCGMOrthoLines.h"
#include "shapes/CGMShapeExtents.h"

// The block's tint becomes one flat grey rectangle, and its pixels go from the page. When this
// returns false, nothing has been changed.
bool OrvandCGMImage::ProcessOCRGradientComponent(const CGMOCRBitmap& block, const page::BlockMeasures& measures) {
    const bool colorless = block.IsMono() || block.IsGray() || block.IsGGG();
    if (!colorless || !page::IsScreenedTint(measures)) return false;

    // The level falls as the ink grows: 25 percent ink gives 75 * 255 / 100 = 191.25, cut to 191,
    // while full ink gives 0.
    const auto level = static_cast<uint8_t>(Truncate((100.0 - measures.inkPercent) * 255.0 / 100.0));
    OCRBitmapPtr tint =
        page::NewGraphic(L"GradientVectorImage", page::ToGraphicPlace(PlacementOf(block), block), GrayColor(level));
    // This return must come before the whitening, or a tint without a graphic would vanish from
    // the page.
    if (!tint) return false;
    // UnifyGrayTints finds tints by this mark, and StrokesAmong passes over graphics that carry
    // it.
    tint->SetRectangleComponent(true);
    page::WhitenFootprint(block, *block.GetBlock()->page);
    m_graphicComponents.push_back(std::move(tint));
    return true;
}

// The shape is taken by value, so completing its measures leaves the caller's copy alone. The
// first test uses the measures at hand, and only a shape that passes it has the rest worked out.
bool OrvandCGMImage::ProcessOCRCheckBox(CGMShapeExtents shape, const CGMOCRBitmap& block, const CGMBitmap& mono) {
    if (!page::MayBeCheckBox(page::MeasuresOf(shape, mono))) return false;
    shape.EnsureMeasures(mono);
    const std::optional<double> strokePt = page::CheckBoxStrokePt(page::MeasuresOf(shape, mono));
    if (!strokePt) return false;

    CGMBitmap& pageRaster = *block.GetBlock()->page;
    const CGMExtents pagePlace = PlacementOf(pageRaster);
    const CGMExtents& box = shape.extents;
    // The colour is that of the ink farthest from the paper, where antialiasing has not lightened it.
    const auto onPage = [](int32_t pixels, unsigned pageDpi, unsigned monoDpi) {
        // Turns a mono coordinate into one at the page's resolution: 200 at 300 dpi becomes 100 at
        // 150 dpi. The cast to double comes first, because a negative coordinate times an unsigned
        // dpi would wrap around.
        return Truncate(Ratio(static_cast<double>(pixels) * pageDpi, monoDpi));
    };
    // The colour has to be read before the footprint is filled with white below. The page's own
    // offset is subtracted, since pixels are addressed from the raster's corner.
    const tagRGBQUAD color =
        pageRaster.GetPixelColor(onPage(box.left + shape.deepX, pageRaster.GetXDpi(), mono.GetXDpi()) - pagePlace.left,
                                 onPage(box.top + shape.deepY, pageRaster.GetYDpi(), mono.GetYDpi()) - pagePlace.top);
    const double xScale = Ratio(pageRaster.GetXDpi(), mono.GetXDpi());

    const int width = LineWidthInPixels(*strokePt, mono.GetXDpi());
    CreateBoxStrokes(mono, page::Within(mono, box), width, color);
    FillBytes(pageRaster, page::CheckBoxFootprint(box, width, xScale, pagePlace), kGrayWhite);
    return true;
}

// Takes the lines out of a block, files them as graphics, and sends what is left inside through
// ProcessOCRComponent as a component of its own.
bool OrvandCGMImage::ProcessOCRBorderComponent(CGMOCRBitmap& block, BitmapPtr& mono, CGMDarkForestText& detector) {
    OrvandCGMOrthoLines lines(&block, mono, &detector, m_wasDeskewed);
    const BitmapPtr inside = Run(lines);
    if (!inside) return false;

    // The graphics are filed before the recursion, which picks from m_graphicComponents the
    // strokes it hands to the block builder. Searchable text gets no line graphics.
    if (!m_searchableText) {
        for (OCRBitmapPtr& image : lines.CreateGridImages()) m_graphicComponents.push_back(std::move(image));
        const int width = LineWidthInPixels(lines.GetLineThickness(), mono->GetXDpi());
        for (const OrthoLine& rule : lines.GetVerticalRules())
            CreateRuleStroke(*mono, rule, Direction::Vertical, width, lines.GetLineColor());
        for (const OrthoLine& rule : lines.GetHorizontalRules())
            CreateRuleStroke(*mono, rule, Direction::Horizontal, width, lines.GetLineColor());
    }
    const bool tablesFound = !m_searchableText && !lines.GetTables().empty();
    if (!ProcessOCRComponent(*inside, /*prepared=*/true, /*isSheet=*/false, tablesFound, detector)) return false;
    // Text above and below may be merged across empty cells, and must not bring the lines along a second time.
    page::PaintBack(*inside, *block.GetBlock()->page);
    return true;
}

void OrvandCGMImage::CreateBoxStrokes(const CGMBitmap& mono, const CGMExtents& box, int width, tagRGBQUAD color) {
    // A stroke is centred on its path, so the path lies half a width inside the box: 2 pixels for
    // a width of 4, and 1 for a width of 3.
    const CGMExtents path = box.Inflated(-width / 2, -width / 2);
    CreateVectorComponent(mono, path.left, path.top, path.right, path.top, width, color);
    CreateVectorComponent(mono, path.left, path.bottom, path.right, path.bottom, width, color);
    CreateVectorComponent(mono, path.left, path.top, path.left, path.bottom, width, color);
    CreateVectorComponent(mono, path.right, path.top, path.right, path.bottom, width, color);
}

// The path is shortened by half a width at both ends, along the rule only: a horizontal rule from
// 100 to 500 with a width of 6 is drawn from 103 to 497.
CGMOCRBitmap* OrvandCGMImage::CreateRuleStroke(const CGMBitmap& mono, const OrthoLine& rule, Direction direction,
                                               int width, tagRGBQUAD color) {
    const CGMExtents ends = page::PixelsOf(mono, rule.x1, rule.y1, rule.x2, rule.y2);
    const CGMExtents path =
        direction == Direction::Horizontal ? ends.Inflated(-width / 2, 0) : ends.Inflated(0, -width / 2);
    return CreateVectorComponent(mono, path.left, path.top, path.right, path.bottom, width, color);
}
