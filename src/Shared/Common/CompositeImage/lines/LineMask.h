#pragma once

#include <cstdint>
#include <span>

#include "core/PixelView.h"
#include "lines/OrthoTable.h"
#include "lines/WorkRaster.h"

namespace lines {

// Builds the mask of some lines on a fresh work raster. Their runs are painted with a halo on the paper beside them;
// then the ink that can still be reached from the open paper is spared, and the rest counts as part of the lines.
class LineMask {
public:
    // The work raster is lent, and is scribbled over.
    LineMask(CGMBitmap& work, const WorkGeometry& geometry) : m_view(ViewOf(work)), m_geometry(geometry) {}

    // The tables' lines must be in input points. Writes each table's half line thickness.
    void PaintTables(std::span<OrthoTable> tables, double deskewAngle);

    void PaintLines(std::span<const OrthoLine> lines, Axis axis);
    void PaintBoxes(std::span<const OrthoTable> boxes);
    // Of the lines and boxes painted so far, in points.
    double HalfThickness() const;

    // One of these two ends the painting. The second takes more care over the edges of underlines.
    void SpareOpenInk();
    void SpareOpenText();
    // After that, spares the columns of the underlines that letters stand on, and returns their number. The source,
    // which may be null, is the input in its own colours.
    int32_t ReleaseLetterFeet(const CGMBitmap* source);

    // `mask` has the input's size.
    void WriteTo(PixelView<uint8_t> mask) const;

private:
    int64_t PaintRuns(std::span<const OrthoLineRun> runs, int sideLimitStart);
    void PaintBand(const OrthoLine& line, int halfWidth);
    double HalfThickness(int64_t pixels, double lengthPt) const;

    void SealSides();
    void ReachFromPaper();
    void TidyUnderlineEdges();
    void ClaimUnreachedInk();
    bool ReleaseTouchedColumn(int x, const CGMBitmap* source);
    void ReleaseRunBetweenHalos(int x, int meanRow);

    const PixelView<uint8_t> m_view;
    const WorkGeometry m_geometry;
    double m_lengthPt = 0;
};

}  // namespace lines
