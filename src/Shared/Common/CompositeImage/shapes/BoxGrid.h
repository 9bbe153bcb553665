#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/CGMExtents.h"

// Finds the boxes of a list that meet a rectangle, without looking at the others. Each box is filed under the cells of
// a square grid that it covers; the cells are sized to hold a few boxes each.
class BoxGrid {
public:
    BoxGrid() = default;
    explicit BoxGrid(std::vector<CGMExtents> boxes);

    // For any list of records with `extents`.
    template <class Records>
    static BoxGrid Of(const Records& records) {
        std::vector<CGMExtents> boxes;
        boxes.reserve(records.size());
        for (const auto& record : records) boxes.push_back(record.extents);
        return BoxGrid(std::move(boxes));
    }

    size_t Size() const { return m_boxes.size(); }
    const CGMExtents& operator[](size_t index) const { return m_boxes[index]; }
    // The box around all; not valid when there are none.
    const CGMExtents& Bounds() const { return m_bounds; }

    // Calls visit(index) once for each box that shares a pixel with the rectangle, in no particular order.
    template <class Visit>
    void ForEachMeeting(const CGMExtents& rectangle, Visit visit) const {
        const CGMExtents searched = rectangle.Intersection(m_bounds);
        if (m_boxes.empty() || searched.IsEmpty()) return;

        const CGMExtents cells = CellsOf(searched);
        for (int32_t row = cells.top; row <= cells.bottom; ++row) {
            for (int32_t column = cells.left; column <= cells.right; ++column) {
                const size_t cell = CellIndex(column, row);
                for (size_t i = m_cellStarts[cell]; i < m_cellStarts[cell + 1]; ++i) {
                    const CGMExtents& box = m_boxes[m_members[i]];
                    if (!box.Intersects(searched)) continue;
                    // Of the cells that hold the box, only the first one searched reports it.
                    const CGMExtents shared = CellsOf(box.Intersection(searched));
                    if (shared.left == column && shared.top == row) visit(size_t{m_members[i]});
                }
            }
        }
    }

private:
    CGMExtents CellsOf(const CGMExtents& box) const {
        return {(box.left - m_bounds.left) >> m_cellShift, (box.top - m_bounds.top) >> m_cellShift,
                (box.right - m_bounds.left) >> m_cellShift, (box.bottom - m_bounds.top) >> m_cellShift};
    }
    size_t CellIndex(int32_t column, int32_t row) const {
        return static_cast<size_t>(row) * m_columns + static_cast<size_t>(column);
    }

    std::vector<CGMExtents> m_boxes;
    CGMExtents m_bounds;
    int m_cellShift = 0;  // a cell is 2 to this power pixels wide
    size_t m_columns = 0;
    std::vector<size_t> m_cellStarts;  // into m_members, with one more for the end
    std::vector<uint32_t> m_members;
};

// Chooses among the boxes that a search visits. The lower index wins a tie, so the order of the visits doesn't matter.
class LowestCost {
public:
    void Offer(size_t index, int64_t cost) { m_best = std::min(m_best, {cost, index}); }

    std::optional<size_t> Index() const { return m_best == kNone ? std::nullopt : std::optional(m_best.second); }

private:
    static constexpr std::pair<int64_t, size_t> kNone{INT64_MAX, SIZE_MAX};

    std::pair<int64_t, size_t> m_best = kNone;
};
