#pragma once

#include <vector>

#include "core/CGMProcess.h"

// Finds the black bands that cross a mono raster from side to side, such as heading bars with white type, and inverts
// their insides, so that their background is not mistaken for ruled lines. A band is known by the ink of its rows
// alone: full rows, dark rows, and full rows again. The output is made only when there is a cell to invert.
class CGMInverseCells : public CGMProcess {
public:
    explicit CGMInverseCells(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMInverseCells"; }

    // The inverted rectangles, from the head of the page downwards.
    const std::vector<CGMExtents>& GetCells() const { return m_cells; }

    // The input with its cells inverted: the output, or else the input itself.
    CGMBitmap* GetInverted() const { return m_output ? m_output.get() : m_input; }

    // Whitens the cells in a mono raster that lies where the input does.
    void ClearCells(CGMBitmap* mask) const;

private:
    int ToPixels(double points) const;
    // False when there is no memory for the output.
    bool InvertCell(int firstRow, int lastRow);

    double m_pointsPerPixel = 0;
    std::vector<CGMExtents> m_cells;
};
