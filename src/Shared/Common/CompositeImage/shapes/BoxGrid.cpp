#include "shapes/BoxGrid.h"

#include <numeric>

namespace {

// Cells that are few for the list, and no smaller than its boxes on average, keep the index linear in the list.
int CellShiftFor(const std::vector<CGMExtents>& boxes, const CGMExtents& bounds) {
    constexpr double kBoxesPerCell = 2;
    constexpr int kMinShift = 3;
    constexpr int kMaxShift = 30;

    double boxArea = 0;
    for (const CGMExtents& box : boxes) boxArea += static_cast<double>(box.Area());
    const double cellArea =
        std::max(static_cast<double>(bounds.Area()) * kBoxesPerCell, boxArea) / static_cast<double>(boxes.size());

    int shift = kMinShift;
    while (shift < kMaxShift && static_cast<double>(int64_t{1} << (2 * shift)) < cellArea) ++shift;
    return shift;
}

}  // namespace

BoxGrid::BoxGrid(std::vector<CGMExtents> boxes) : m_boxes(std::move(boxes)) {
    if (m_boxes.empty()) return;
    for (const CGMExtents& box : m_boxes) m_bounds = m_bounds.Union(box);
    m_cellShift = CellShiftFor(m_boxes, m_bounds);

    const CGMExtents grid = CellsOf(m_bounds);
    m_columns = static_cast<size_t>(grid.Width());
    const auto forEachCell = [this](const CGMExtents& box, auto visit) {
        const CGMExtents cells = CellsOf(box);
        for (int32_t row = cells.top; row <= cells.bottom; ++row)
            for (int32_t column = cells.left; column <= cells.right; ++column) visit(CellIndex(column, row));
    };

    // Each cell's entry is first its end, and moves back to its start as the cell is filled.
    m_cellStarts.assign(static_cast<size_t>(grid.Area()) + 1, 0);
    for (const CGMExtents& box : m_boxes) forEachCell(box, [&](size_t cell) { ++m_cellStarts[cell]; });
    std::partial_sum(m_cellStarts.begin(), m_cellStarts.end(), m_cellStarts.begin());
    m_members.resize(m_cellStarts.back());
    for (uint32_t index = 0; index < m_boxes.size(); ++index)
        forEachCell(m_boxes[index], [&](size_t cell) { m_members[--m_cellStarts[cell]] = index; });
}
