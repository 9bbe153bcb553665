#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMProcess.h"
#include "lines/LineJoining.h"
#include "lines/LineMask.h"
#include "lines/OrthoTable.h"
#include "lines/RunTracing.h"

class CGMDarkForestText;

// Finds the ruled lines of a mono raster. It traces straight runs of ink on a padded copy, joins the pieces of each
// line, and makes of them either tables and rules (Process) or a text block's underlines and small boxes
// (ProcessUnderlinesAndBoxes). A raster that looks like hatching or a picture is given up: the step then succeeds with
// no findings and no output.
class CGMMarkLines : public CGMProcess {
public:
    // The pointers are lent, and may be null.
    struct Options {
        // The most underline columns that ink may touch, per pixel of line, before underlines and boxes are dropped.
        double maxRatio = 0.02;
        // The block in its own colours, with its place on the page and its script.
        const CGMBitmap* sourceBitmap = nullptr;
        const CGMDarkForestText* darkForestText = nullptr;
        double deskewAngle = 0;  // degrees
    };

    // What a mask covers. With tables, the other three are left out.
    struct MaskContent {
        bool tables = false;
        bool underlines = false;
        bool boxes = false;
        bool rules = false;
    };

    CGMMarkLines(CGMBitmap* input, const Options& options) : CGMProcess(input), m_options(options) {}

    // Finds the tables. The output is the work raster with the traced pixels marked.
    void Process() override;
    const wchar_t* GetName() const override { return L"CGMMarkLines"; }

    // After a Process that found no table: keeps long vertical lines, and the horizontal ones that meet them, as rules.
    void CollectOrthoLines();

    // In place of Process, for one block of text. The output is the mask of the underlines and boxes.
    void ProcessUnderlinesAndBoxes();

    // A mono raster of the input's size, black on the lines and on the paper right beside them; null when there is no
    // memory for it. `halfThickness`, unless null, receives half the lines' mean thickness in points.
    BitmapPtr CreateMarkedLineMask(const MaskContent& content, double* halfThickness);

    const std::vector<OrthoTable>& GetTables() const { return m_tables; }
    const std::vector<OrthoTable>& GetBoxes() const { return m_boxes; }
    // These three are in points from the input's corner.
    const std::vector<OrthoLine>& GetVerticalRules() const { return m_rules.vertical; }
    const std::vector<OrthoLine>& GetHorizontalRules() const { return m_rules.horizontal; }
    const std::vector<OrthoLine>& GetUnderlines() const { return m_underlines; }
    // Of the underlines and boxes, in points.
    double GetHalfLineThickness() const { return m_halfLineThickness; }

private:
    bool TraceLines(int runsPerInch, double textHeightShare);
    bool GiveUpIfHopeless(bool narrow);
    bool JoinLines(const lines::JoinLimits& horizontal, const lines::JoinLimits& vertical);
    void BridgeLineGaps();
    void FindUnderlines();
    bool MatchesRecognisedGlyph(const CGMExtents& box) const;
    double Paint(const MaskContent& content, lines::LineMask& painter);
    const CGMBitmap& Source() const { return m_options.sourceBitmap ? *m_options.sourceBitmap : *m_input; }

    Options m_options;
    lines::WorkGeometry m_geometry;
    lines::Tracing m_tracing;
    lines::LineLists m_rules;
    std::vector<OrthoLine> m_underlines;
    std::vector<OrthoTable> m_tables;
    std::vector<OrthoTable> m_boxes;
    double m_halfLineThickness = 0;
    int32_t m_releasedColumns = 0;
};
