#pragma once

#include <span>
#include <vector>

#include "core/CGMProcess.h"
#include "core/Color.h"
#include "lines/OrthoTable.h"

class CGMDarkForestText;

// Takes the ruled lines out of a block: its tables or, when it has none, its free-standing rules. They are found on the
// block's mono, in which bands of inverse text are first turned light so that they do not pass for thick lines. The
// output is the block with the lines painted over; there is none when no line was found.
class OrvandCGMOrthoLines : public CGMProcessOCR {
public:
    // The block is grey or colour. The detector may be null; `deskewAngle` is the page's skew in degrees.
    OrvandCGMOrthoLines(CGMBitmap* block, BitmapPtr& blockMono, const CGMDarkForestText* darkForestText = nullptr,
                        double deskewAngle = 0)
        : CGMProcessOCR(block, blockMono, m_noColorMask),
          m_darkForestText(darkForestText),
          m_deskewAngle(deskewAngle) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"OrvandCGMOrthoLines"; }

    const std::vector<OrthoTable>& GetTables() const { return m_tables; }
    // In points from the block's corner.
    const std::vector<OrthoLine>& GetVerticalRules() const { return m_verticalRules; }
    const std::vector<OrthoLine>& GetHorizontalRules() const { return m_horizontalRules; }
    bool RulesFound() const { return m_rulesFound; }
    tagRGBQUAD GetLineColor() const { return m_lineColor; }
    // Half the mean thickness of the rules, in points.
    double GetLineThickness() const { return m_lineThickness; }

    // One graphic in the line colour for each line of each table, frame lines first.
    std::vector<OCRBitmapPtr> CreateGridImages() const;

private:
    BitmapPtr m_noColorMask;
    std::vector<OrthoTable> m_tables;
    std::vector<OrthoLine> m_verticalRules;
    std::vector<OrthoLine> m_horizontalRules;
    bool m_rulesFound = false;
    tagRGBQUAD m_lineColor = kBlack;
    double m_lineThickness = 0;
    const CGMDarkForestText* m_darkForestText;
    double m_deskewAngle;
};

namespace page {

// Where a line of a table lies on the page, in pixels of the graphics.
CGMExtents GridLinePlace(const OrthoTable& table, const OrthoLine& line);

// The graphics of the tables' lines, table by table. A table whose far edges come out before the page's corner is
// broken: it ends the list.
std::vector<OCRBitmapPtr> GridImages(std::span<const OrthoTable> tables, tagRGBQUAD color);

}  // namespace page
