/*
 * Finds the ruled lines of a block, paints them over in a copy and gives the lines of tables back
 * as graphics. Process does the finding and keeps the lines in points, together with the colour
 * that was handed to the mask. CreateGridImages reads that state, so it yields nothing until
 * Process has found a table. The two free functions work from the tables alone and share one scale
 * from points to pixels.
 */
#include "page/OrvandCGMOrthoLines.h"

#include <algorithm>
#include <utility>

#include "core/Units.h"
#include "lines/CGMInverseCells.h"
#include "lines/CGMMarkLines.h"
#include "lines/Tables.h"
#include "page/Graphics.h"

namespace {

// Points to pixels of the graphics. The scale is taken through the table's resolution, as the tables measure it.
class GridScale {
public:
    explicit GridScale(const OrthoTable& table)
        : m_scale(Ratio(page::kGraphicDpi, table.resolution) * (table.resolution / kPointsPerInch)) {}

    int32_t Pixels(double points) const { return Round(m_scale * points); }
    // The lines' thickness, made even so that a line reaches equally far to both sides.
    int32_t Thickness(const OrthoTable& table) const {
        // A thickness of 5 pixels becomes 6, which GridLinePlace halves to a reach of 3; 0 stays
        // 0.
        const int32_t pixels = Pixels(table.halfLineThickness);
        return pixels > 0 && pixels % 2 != 0 ? pixels + 1 : pixels;
    }

private:
    double m_scale;
};

}  // namespace

CGMExtents page::GridLinePlace(const OrthoTable& table, const OrthoLine& line) {
    const GridScale scale(table);
    // The ends of a line may come in either order. The braces matter: this overload of minmax
    // returns values, while two temporaries passed plainly would leave dangling references.
    const auto [left, right] = std::minmax({scale.Pixels(line.x1), scale.Pixels(line.x2)});
    const auto [top, bottom] = std::minmax({scale.Pixels(line.y1), scale.Pixels(line.y2)});
    // Inflating on both axes also lengthens the line by `reach` at its ends, which fills the
    // corners where lines meet.
    const int32_t reach = scale.Thickness(table) / 2;
    return CGMExtents(left, top, right, bottom)
        .Inflated(reach, reach)
        .Translated(scale.Pixels(table.xOrigin), scale.Pixels(table.yOrigin));
}

std::vector<OCRBitmapPtr> page::GridImages(std::span<const OrthoTable> tables, tagRGBQUAD color) {
    std::vector<OCRBitmapPtr> images;
    for (const OrthoTable& table : tables) {
        const GridScale scale(table);
        const int32_t beyond = scale.Thickness(table) + 1;
        if (scale.Pixels(table.right) + beyond == 0 || scale.Pixels(table.bottom) + beyond == 0) break;
        for (const OrthoLine& line : table.lines) {
            OCRBitmapPtr image = NewGraphic(L"GridImage", GridLinePlace(table, line), color);
            if (!image) continue;
            image->SetVectorComponent(true);
            images.push_back(std::move(image));
        }
    }
    return images;
}

void OrvandCGMOrthoLines::Process() {
    m_tables.clear();
    m_rulesFound = false;
    if (!HasInput() || m_input->IsTransparent() || m_input->IsIndexed()) return;

    CGMInverseCells inverseCells(m_workingMono.get());
    if (!Succeeds(inverseCells)) return;
    CGMMarkLines lines(inverseCells.GetInverted(), {.darkForestText = m_darkForestText, .deskewAngle = m_deskewAngle});
    if (!Succeeds(lines)) return;

    const bool tables = !lines.GetTables().empty();
    if (!tables) lines.CollectOrthoLines();
    const bool rules = !lines.GetVerticalRules().empty() || !lines.GetHorizontalRules().empty();
    if (tables || rules) {
        double halfThicknessPt = 0;
        const BitmapPtr mask = lines.CreateMarkedLineMask({.tables = tables, .rules = rules}, &halfThicknessPt);
        if (!mask) return;
        m_output = CopyBitmap(L"OrthoLineMasked", *m_input);
        if (!m_output) return;
        // The lines were found with inverse cells turned light, but the block still has them as
        // they were, so the mask is adjusted for those cells before it is applied.
        inverseCells.ClearCells(mask.get());
        m_output->ApplyMask(mask.get(), &m_lineColor);

        // Stored only once mask and copy exist, so a failure above leaves the tables empty.
        m_tables = lines.GetTables();
        ::lines::CentreLinesOnInk(m_tables, *inverseCells.GetInverted());
        m_verticalRules = lines.GetVerticalRules();
        m_horizontalRules = lines.GetHorizontalRules();
        if (rules) {
            m_lineThickness = halfThicknessPt;
            m_rulesFound = true;
        }
    }
    // Also reached when no line was found: success without an output tells that case from a failed
    // step.
    Succeed();
}

std::vector<OCRBitmapPtr> OrvandCGMOrthoLines::CreateGridImages() const {
    return page::GridImages(m_tables, m_lineColor);
}
