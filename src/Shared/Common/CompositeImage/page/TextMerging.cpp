#include "page/TextMerging.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "page/ExchangeSort.h"

namespace page {
namespace {

// Columns from the left, and within a column from the top of the page down.
bool IsReadBefore(const CGMExtents& a, const CGMExtents& b) {
    return a.left <= b.right && (a.right < b.left || b.bottom < a.top);
}

MergeRecord UnionOf(MergeRecord& a, MergeRecord& b) {
    MergeRecord merged{.extents = a.extents.Union(b.extents),
                       .mergeable = true,
                       .textAngle = a.textAngle,
                       .textLanguage = a.textLanguage};
    for (MergeRecord* half : {&a, &b}) {
        const std::vector<CGMExtents> boxes = std::move(half->lineBoxes);
        if (boxes.empty()) merged.lineBoxes.push_back(half->extents);
        merged.lineBoxes.insert(merged.lineBoxes.end(), boxes.begin(), boxes.end());
        half->absorbed = true;
    }
    return merged;
}

// The search starts from the first record again after every merge. Obstacles only ever grow, so a pair that was blocked
// once stays blocked: a record that found no partner is afterwards tried only against the unions made since.
class Merger {
public:
    explicit Merger(std::vector<MergeRecord>& records) : m_records(records), m_order(records.size()) {
        std::iota(m_order.begin(), m_order.end(), size_t{0});
    }

    bool MergeFirstPair() {
        Sort();
        for (const size_t a : m_order) {
            const std::optional<size_t> b = FindPartner(a);
            if (!b) continue;
            m_records.push_back(UnionOf(m_records[a], m_records[*b]));
            std::erase_if(m_order, [this](size_t i) { return m_records[i].absorbed; });
            m_order.push_back(m_records.size() - 1);
            return true;
        }
        return false;
    }

private:
    void Sort() {
        ExchangeSort(m_order,
                     [this](size_t a, size_t b) { return IsReadBefore(m_records[a].extents, m_records[b].extents); });
        m_firstUntried.resize(m_records.size());
        m_place.resize(m_records.size());
        for (size_t place = 0; place < m_order.size(); ++place) m_place[m_order[place]] = place;
    }

    std::optional<size_t> FindPartner(size_t a) {
        if (!m_records[a].mergeable) return std::nullopt;

        std::optional<size_t> partner;
        for (size_t b = m_firstUntried[a]; b < m_records.size(); ++b) {
            const MergeRecord& other = m_records[b];
            if (other.absorbed || !other.mergeable || other.textAngle != m_records[a].textAngle) continue;
            if (m_place[b] <= m_place[a] || (partner && m_place[b] > m_place[*partner])) continue;
            if (!IsBlocked(a, b)) partner = b;
        }
        m_firstUntried[a] = m_records.size();
        return partner;
    }

    bool IsBlocked(size_t a, size_t b) const {
        const CGMExtents both = m_records[a].extents.Union(m_records[b].extents);
        const auto blocks = [&](size_t i) { return i != a && i != b && m_records[i].extents.Intersects(both); };
        // What follows `a` in reading order is the likeliest obstacle.
        const auto start = m_order.begin() + static_cast<ptrdiff_t>(m_place[a]);
        return std::any_of(start, m_order.end(), blocks) || std::any_of(m_order.begin(), start, blocks);
    }

    std::vector<MergeRecord>& m_records;
    std::vector<size_t> m_order;         // the records that are not absorbed, in reading order
    std::vector<size_t> m_place;         // by record: where it stands in m_order
    std::vector<size_t> m_firstUntried;  // by record: all records before this one are known not to suit it
};

}  // namespace

void MergeTextRecords(std::vector<MergeRecord>& records) {
    Merger merger(records);
    while (merger.MergeFirstPair()) {
    }
}

}  // namespace page
