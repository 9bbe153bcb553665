/*
 * Turns a mono raster into straight lines and sorts them into tables, rules, underlines and small
 * boxes. Process and ProcessUnderlinesAndBoxes both start with TraceLines, which sets m_geometry,
 * m_tracing and m_output, then ask GiveUpIfHopeless, join the pieces and build their findings.
 * CollectOrthoLines traces nothing itself and reads the m_tracing that Process left. Findings are
 * made on the padded work raster and shifted to the input's corner at the end.
 * CreateMarkedLineMask paints them on a fresh work copy, so it relies on the geometry they were
 * found with.
 */
#include "lines/CGMMarkLines.h"

#include <algorithm>

#include "concurrency/CConcurrencySections.h"
#include "core/OSDResults.h"
#include "core/PixelView.h"
#include "glyphs/CGMDarkForestText.h"
#include "lines/GiveUp.h"
#include "lines/RuledLines.h"
#include "lines/SmallBoxes.h"
#include "lines/Tables.h"
#include "lines/Underlines.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

using lines::Axis;

// Horizontal pieces on a page get twice the gap of vertical ones: at 300 dpi, 6 points are 25
// pixels. BridgeLineGaps takes its short lengths from the two page limits as well.
constexpr lines::JoinLimits kPageRows{.gapPt = 6.0, .shortPt = 60.0};
constexpr lines::JoinLimits kPageColumns{.gapPt = 3.0, .shortPt = 8.0};
constexpr lines::JoinLimits kBlockLines{.gapPt = 1.0, .shortPt = 6.0};

// 0 unless the detector has read enough to be trusted.
double TextHeightPt(const CGMDarkForestText* detector) {
    if (!detector || detector->GetGlyphCount() == 0) return 0;
    // With 100 glyphs, 26 recognised ones are enough and 25 are not, but large text needs no such
    // share. The 0 for a distrusted detector makes TraceLines fall back to its fraction of an
    // inch.
    const bool trusted =
        detector->HasLargeText() || Percent(detector->GetRecognizedCount(), detector->GetGlyphCount()) > 25;
    return trusted ? detector->GetModalHeight() : 0;
}

// A form's check boxes may be wider than its letters, and their sides are no underlines.
double MaxCharacterWidthPt(const CGMDarkForestText* detector, double pointsPerPixel) {
    if (!detector || detector->GetCheckBoxes().size() <= 3) return 18.0;
    // The mean replaces the 18 points even where it is smaller: four boxes 40 pixels wide, at 0.24
    // points per pixel, average 9.6 points and give 11.52.
    double sum = 0;
    for (const CGMGlyphEntry& checkBox : detector->GetCheckBoxes()) sum += checkBox.extents.Width() * pointsPerPixel;
    return Ratio(sum, detector->GetCheckBoxes().size()) * 1.2;
}

double TotalLengthPt(const std::vector<OrthoLine>& list, Axis axis) {
    double total = 0;
    for (const OrthoLine& line : list)
        if (const double length = LengthOf(line, axis); length >= 8.0) total += length;
    return total;
}

// The weaker direction decides, so a page ruled in one direction only does not count, however long
// its lines. Totals of 950 and 1500 points pass, 950 and 1200 do not.
bool IsHeavilyRuled(const lines::LineLists& lists) {
    const auto [less, more] =
        std::minmax({TotalLengthPt(lists.horizontal, Axis::Horizontal), TotalLengthPt(lists.vertical, Axis::Vertical)});
    return less > 1100 || (less > 900 && more > 1400);
}

// The two directions share nothing, so they run side by side.
template <class Work>
void ForBothAxes(lines::LineLists& lists, Work work) {
    // Each section copies the axis, since that variable ends with its turn of the loop, but shares
    // the work by reference. Whatever the work writes must therefore be separate for each axis.
    CConcurrencySections sections;
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical})
        sections.AddParallelSection([&, axis] { work(lists.Of(axis), axis); });
    sections.Execute();
}

std::vector<lines::InkShape> ExtractShapes(CGMBitmap* input, const lines::WorkGeometry& geometry) {
    CGMExtractShapeExtents extraction(input);
    extraction.Process();
    std::vector<lines::InkShape> shapes;
    for (const CGMShapeExtents& shape : extraction.GetShapes()) {
        // The input's own offset is taken off and the work raster's margin put on. With dx 100 and
        // a margin of 10, a shape at x 130 moves to 30 and then to 40.
        const CGMExtents inInput = shape.extents.Translated(-geometry.dx, -geometry.dy);
        shapes.push_back({inInput.Translated(geometry.Margin(), geometry.Margin()), shape.inkPixels});
    }
    return shapes;
}

}  // namespace

void CGMMarkLines::Process() {
    if (!TraceLines(8, 1.1) || GiveUpIfHopeless(false)) return;

    const bool toleranceWidened = JoinLines(kPageRows, kPageColumns);
    // This has to follow the joining: lengths under 8 points are not counted, so the loose pieces
    // of a long line could go unnoticed.
    if (IsHeavilyRuled(m_tracing.lines)) BridgeLineGaps();
    m_tables = BuildTables(m_tracing.lines, m_geometry, toleranceWidened);
    for (OrthoTable& table : m_tables) lines::Shift(table.lines, m_geometry.ShiftToInput());
    Succeed();
}

void CGMMarkLines::CollectOrthoLines() {
    // A Process that gave up leaves its lines in m_tracing, so the question is asked again. The
    // test for verticals comes first because GiveUpIfHopeless reads the input, which need not
    // exist if nothing was traced.
    if (m_tracing.lines.vertical.empty() || GiveUpIfHopeless(false)) return;

    m_rules = TakeRules(m_tracing.lines, m_geometry);
    lines::Shift(m_rules.vertical, m_geometry.ShiftToInput());
    lines::Shift(m_rules.horizontal, m_geometry.ShiftToInput());
    Succeed();
}

void CGMMarkLines::ProcessUnderlinesAndBoxes() {
    if (!TraceLines(6, 0.7)) return;
    const double shorterSidePt = m_geometry.ToPoints(std::min(m_geometry.width, m_geometry.height));
    if (GiveUpIfHopeless(shorterSidePt < lines::kMaxBoxPt * 1.5)) return;
    m_output.reset();

    JoinLines(kBlockLines, kBlockLines);
    m_boxes = FindSmallBoxes(m_tracing.lines, m_geometry,
                             [this](const CGMExtents& box) { return MatchesRecognisedGlyph(box); });
    // Arabic letters are joined by strokes along the base line.
    if (Source().GetComponentTextLanguage() != kScriptArabic) FindUnderlines();

    m_output = CreateMarkedLineMask({.underlines = true, .boxes = true}, &m_halfLineThickness);
    // The share is known only after painting, which is when ReleaseLetterFeet counts the columns.
    // With 5000 marked pixels and a maxRatio of 0.02, 90 columns are accepted, while 120 drop all
    // underlines and boxes.
    if (!m_output || Ratio(m_releasedColumns, m_tracing.pixels.marked) > m_options.maxRatio) {
        m_underlines.clear();
        m_boxes.clear();
    }

    const double shift = m_geometry.ShiftToInput();
    lines::Shift(m_underlines, shift);
    for (OrthoTable& box : m_boxes)
        for (double* bound : {&box.left, &box.top, &box.right, &box.bottom}) *bound += shift;
    if (m_output) Succeed();
}

BitmapPtr CGMMarkLines::CreateMarkedLineMask(const MaskContent& content, double* halfThickness) {
    if (halfThickness) *halfThickness = 0;
    if (!HasInput()) return nullptr;
    // The pixels start unset, so every path that returns the mask has to write it first, by Fill
    // or by WriteTo.
    BitmapPtr mask = NewBitmap(L"MarkedLineMask", m_input->GetWidth(), m_input->GetHeight(), m_input->GetXDpi(),
                               m_input->GetYDpi(), 1, NewPixels::Unset);
    if (!mask) return nullptr;
    mask->SetMono();

    // With nothing painted, all ink meets the paper, except beside the sealed sides of an underlined block.
    if (!content.underlines && m_tables.empty() && m_underlines.empty() && m_boxes.empty() &&
        m_rules.vertical.empty()) {
        ViewOf(*mask).Fill(kMonoWhite);
        return mask;
    }

    const BitmapPtr work = PrepareWorkBitmap(L"MarkedLineWork", *m_input, m_geometry);
    if (!work) return nullptr;
    lines::LineMask painter(*work, m_geometry);
    const double measured = Paint(content, painter);
    if (halfThickness) *halfThickness = measured;

    if (content.underlines) {
        painter.SpareOpenText();
        if (!m_underlines.empty()) m_releasedColumns = painter.ReleaseLetterFeet(m_options.sourceBitmap);
    } else {
        painter.SpareOpenInk();
    }
    painter.WriteTo(ViewOf(*mask));
    return mask;
}

// Returns half the thickness of what was painted.
double CGMMarkLines::Paint(const MaskContent& content, lines::LineMask& painter) {
    if (content.tables) {
        painter.PaintTables(m_tables, m_options.deskewAngle);
        // The last table's thickness stands for all of them; the other kinds share the painter's
        // own measure.
        return m_tables.empty() ? 0 : m_tables.back().halfLineThickness;
    }
    if (content.underlines) painter.PaintLines(m_underlines, Axis::Horizontal);
    if (content.rules) {
        painter.PaintLines(m_rules.vertical, Axis::Vertical);
        painter.PaintLines(m_rules.horizontal, Axis::Horizontal);
    }
    if (content.boxes) painter.PaintBoxes(m_boxes);
    return painter.HalfThickness();
}

// A run must be longer than a fraction of an inch, and than a share of the text's height. False without a usable input
// or without memory.
bool CGMMarkLines::TraceLines(int runsPerInch, double textHeightShare) {
    if (!HasInput() || m_input->GetBpp() != 1 || m_input->GetXDpi() == 0) return false;
    m_geometry = lines::WorkGeometry(*m_input);
    BitmapPtr work = PrepareWorkBitmap(L"MarkLines", *m_input, m_geometry);
    if (!work) return false;

    // The longer limit wins. At 300 dpi with 8 runs per inch the first is 37 pixels; text 12
    // points high with a share of 1.1 asks for 13.2 points, or 55 pixels, and decides.
    const int textLength = m_geometry.ToPixels(TextHeightPt(m_options.darkForestText) * textHeightShare);
    std::optional<lines::Tracing> tracing =
        TraceRuns(*work, m_geometry, std::max(m_geometry.dpi / runsPerInch, textLength));
    if (!tracing) return false;
    // The tracing and the output are replaced only now, when nothing can fail any more.
    m_tracing = std::move(*tracing);
    m_output = std::move(work);
    return true;
}

// True tells the caller to return at once, as success is already reported.
bool CGMMarkLines::GiveUpIfHopeless(bool narrow) {
    if (!ShouldGiveUp(m_tracing, *m_input, m_options.darkForestText, narrow)) return false;
    m_output.reset();
    Succeed();
    return true;
}

// True when either direction widened its tolerance.
bool CGMMarkLines::JoinLines(const lines::JoinLimits& horizontal, const lines::JoinLimits& vertical) {
    // Each direction sets its own flag, because the two may run at the same time; they are
    // combined only after both are done.
    bool rowsWidened = false;
    bool columnsWidened = false;
    ForBothAxes(m_tracing.lines, [&](std::vector<OrthoLine>& list, Axis axis) {
        const bool rows = axis == Axis::Horizontal;
        (rows ? rowsWidened : columnsWidened) = lines::JoinLines(list, axis, rows ? horizontal : vertical);
    });
    return rowsWidened || columnsWidened;
}

void CGMMarkLines::BridgeLineGaps() {
    ForBothAxes(m_tracing.lines, [this](std::vector<OrthoLine>& list, Axis axis) {
        lines::BridgeLineGaps(list, axis, (axis == Axis::Horizontal ? kPageRows : kPageColumns).shortPt,
                              m_geometry.dpi);
    });
}

void CGMMarkLines::FindUnderlines() {
    std::vector<OrthoLine>& horizontals = m_tracing.lines.horizontal;
    const double maxWidthPt = MaxCharacterWidthPt(m_options.darkForestText, m_geometry.pointsPerPixel);
    // The shapes are costly, and needed only once there is a long line.
    if (std::ranges::any_of(horizontals,
                            [=](const OrthoLine& line) { return LengthOf(line, Axis::Horizontal) >= maxWidthPt; }))
        m_underlines = TakeUnderlines(horizontals, ExtractShapes(m_input, m_geometry), maxWidthPt, m_geometry);
}

bool CGMMarkLines::MatchesRecognisedGlyph(const CGMExtents& box) const {
    if (!m_options.darkForestText) return false;
    const CGMBitmap& source = Source();
    // The block's offset is scaled from the source's resolution to the input's: a dx of 300 at 600
    // dpi becomes 150 at 300 dpi. The cast keeps the product from being computed in integers.
    const CGMExtents onPage =
        box.Translated(Truncate(Ratio(static_cast<double>(m_input->GetXDpi()) * source.GetDx(), source.GetXDpi())),
                       Truncate(Ratio(static_cast<double>(m_input->GetYDpi()) * source.GetDy(), source.GetYDpi())));
    return std::ranges::any_of(m_options.darkForestText->GetUprightGlyphs(), [&](const CGMGlyphEntry& glyph) {
        // Only the sizes are compared, and any overlap will do. Areas of 100 and 150 agree by 67
        // percent and match; 100 and 170 agree by 59 and do not.
        const auto [smaller, larger] = std::minmax({onPage.Area(), glyph.extents.Area()});
        return glyph.extents.Intersects(onPage) && Percent(smaller, larger) > 60;
    });
}
