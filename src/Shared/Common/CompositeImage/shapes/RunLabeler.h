#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/FloodFill.h"

namespace shapes {

// The first column at or after x that is black (or, with `black` false, that is not); the row's width when there is
// none. Eight pixels are tested at a time.
template <bool black>
int FindColumn(std::span<const uint8_t> row, int x) {
    static_assert(std::endian::native == std::endian::little && kMonoBlack == 0);
    const int width = static_cast<int>(row.size());
    for (; x <= width - 8; x += 8) {
        uint64_t word;
        std::memcpy(&word, row.data() + x, sizeof word);
        // The lowest bit that this leaves lies in the first zero byte.
        if constexpr (black) word = (word - 0x0101010101010101) & ~word & 0x8080808080808080;
        if (word != 0) return x + std::countr_zero(word) / 8;
    }
    while (x < width && (row[x] == kMonoBlack) != black) ++x;
    return x;
}

// Calls onRun(y, left, right), both ends included, for the black runs of the view in raster order.
template <class OnRun>
void ForEachBlackRun(PixelView<const uint8_t> view, OnRun onRun) {
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<const uint8_t> row = view.Row(y);
        for (int left = FindColumn<true>(row, 0); left < view.Width();) {
            const int end = FindColumn<false>(row, left + 1);
            onRun(y, left, end - 1);
            left = FindColumn<true>(row, end);
        }
    }
}

// Groups runs of pixels into connected regions in one pass. A run that touches nothing in the row before it opens a
// label, and where labels meet the older one takes over, so regions come out in the order of their first pixels. Only
// two rows of runs are held, and the memory is kept from one use to the next.
template <Connectivity connectivity>
class RunLabeler {
public:
    struct Region {
        CGMExtents box;
        int32_t firstX;  // in the box's top row
        int32_t pixels;
        int32_t owner;  // an older label of the same region, or its own
    };

    void Clear() {
        m_regions.clear();
        m_currentRuns.clear();
        m_row = -1;
        m_hasLoop = false;
    }

    // Runs come in raster order. Returns a label for RegionOf.
    int32_t Add(int32_t y, int32_t left, int32_t right) {
        if (y != m_row) StartRow(y);
        while (m_previousRuns[m_next].right < left - kReach) ++m_next;

        int32_t label = kNoLabel;
        for (size_t i = m_next; m_previousRuns[i].left <= right + kReach; ++i) {
            const int32_t other = OldestOf(m_previousRuns[i].label);
            label = label == kNoLabel ? other : Join(label, other);
        }
        if (label == kNoLabel) {
            label = static_cast<int32_t>(m_regions.size());
            m_regions.push_back({{left, y, right, y}, left, 0, label});
        }

        Region& region = m_regions[label];
        region.box.left = std::min(region.box.left, left);
        region.box.right = std::max(region.box.right, right);
        region.box.bottom = y;
        region.pixels += right - left + 1;
        m_currentRuns.push_back({left, right, label});
        return label;
    }

    // The same object for all labels of a region; good until the next Add.
    const Region& RegionOf(int32_t label) { return m_regions[OldestOf(label)]; }

    template <class Visitor>
    void ForEachRegion(Visitor visit) const {
        for (int32_t label = 0; label < std::ssize(m_regions); ++label) {
            if (m_regions[label].owner == label) visit(m_regions[label]);
        }
    }

    // Whether some region encloses pixels that are not its own.
    bool HasLoop() const { return m_hasLoop; }

private:
    static constexpr int32_t kReach = connectivity == Connectivity::Eight ? 1 : 0;
    static constexpr int32_t kNoLabel = -1;

    struct LabeledRun {
        int32_t left;
        int32_t right;
        int32_t label;
    };

    void StartRow(int32_t y) {
        if (y != m_row + 1) m_currentRuns.clear();
        m_currentRuns.push_back({INT32_MAX, INT32_MAX, kNoLabel});  // ends every search
        m_previousRuns.swap(m_currentRuns);
        m_currentRuns.clear();
        m_next = 0;
        m_row = y;
    }

    int32_t OldestOf(int32_t label) {
        while (m_regions[label].owner != label) {
            int32_t& owner = m_regions[label].owner;
            owner = m_regions[owner].owner;
            label = owner;
        }
        return label;
    }

    int32_t Join(int32_t a, int32_t b) {
        if (a == b) {
            m_hasLoop = true;
            return a;
        }
        Region& older = m_regions[std::min(a, b)];
        Region& younger = m_regions[std::max(a, b)];
        older.box = older.box.Union(younger.box);
        older.pixels += younger.pixels;
        return younger.owner = older.owner;
    }

    std::vector<Region> m_regions;  // by label
    std::vector<LabeledRun> m_previousRuns;
    std::vector<LabeledRun> m_currentRuns;
    size_t m_next = 0;  // the first of the previous runs that a later run can still touch
    int32_t m_row = -1;
    bool m_hasLoop = false;
};

}  // namespace shapes
