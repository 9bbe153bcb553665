#include "page/OrvandCGMOrthoLines.h"

#include <algorithm>
#include <utility>

#include "core/Units.h"
#include "lines/CGMInverseCells.h"
#include "lines/CGMMarkLines.h"
#include "page/Graphics.h"

CGMExtents page::GridLinePlace(const OrthoTable& table, const OrthoLine& line) {
    const double scale = Ratio(kGraphicDpi, table.resolution) * (table.resolution / kPointsPerInch);
    const auto pixels = [scale](double points) { return Round(scale * points); };
    const auto [left, right] = std::minmax({pixels(line.x1), pixels(line.x2)});
    const auto [top, bottom] = std::minmax({pixels(line.y1), pixels(line.y2)});
    const int32_t reach = (pixels(table.halfLineThickness) + 1) / 2;
    return CGMExtents(left, top, right, bottom)
        .Inflated(reach, reach)
        .Translated(pixels(table.xOrigin), pixels(table.yOrigin));
}

void OrvandCGMOrthoLines::Process() {
    if (!HasInput() || m_input->IsTransparent() || m_input->IsIndexed()) return;

    CGMInverseCells inverseCells(m_workingMono.get());
    if (!Succeeds(inverseCells)) return;
    CGMMarkLines lines(inverseCells.GetOutput(), {.darkForestText = m_darkForestText, .deskewAngle = m_deskewAngle});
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
        inverseCells.ClearCells(mask.get());
        m_output->ApplyMask(mask.get(), &m_lineColor);

        m_tables = lines.GetTables();
        m_verticalRules = lines.GetVerticalRules();
        m_horizontalRules = lines.GetHorizontalRules();
        if (rules) m_lineThickness = halfThicknessPt;
    }
    Succeed();
}

std::vector<OCRBitmapPtr> OrvandCGMOrthoLines::CreateGridImages() const {
    std::vector<OCRBitmapPtr> images;
    for (const OrthoTable& table : m_tables) {
        for (const OrthoLine& line : table.lines) {
            OCRBitmapPtr image = page::NewGraphic(L"GridImage", page::GridLinePlace(table, line), m_lineColor);
            if (!image) continue;
            image->SetVectorComponent(true);
            images.push_back(std::move(image));
        }
    }
    return images;
}
