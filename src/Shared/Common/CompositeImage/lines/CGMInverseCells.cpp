#include "lines/CGMInverseCells.h"

#include <algorithm>

#include "core/PixelView.h"
#include "core/Units.h"

namespace {

enum class RowInk { Light, Dark, Full };

struct BandLimits {
    int edgeRows;
    int bodyRows;
};

// A band while it is followed from the head of the page downwards.
class Band {
public:
    explicit Band(const BandLimits& limits) : m_limits(limits) {}

    // False when the row is no part of the band, which has then ended.
    bool Extend(RowInk row) {
        if (row == RowInk::Light) return false;
        if (row == RowInk::Full && m_contentRows == 0)
            ++m_firstEdgeRows;
        else if (m_firstEdgeRows < m_limits.edgeRows)
            return false;
        else if (row == RowInk::Full && m_contentRows >= m_limits.bodyRows)
            ++m_secondEdgeRows;
        else
            ++m_contentRows;
        return true;
    }

    int Rows() const { return m_firstEdgeRows + m_contentRows + m_secondEdgeRows; }

    bool IsCell() const {
        const bool hasContent = m_contentRows >= m_limits.bodyRows && m_secondEdgeRows >= m_limits.edgeRows;
        const bool isPlainBar = m_contentRows < 3 && m_firstEdgeRows > 2 * m_limits.edgeRows && m_secondEdgeRows == 0;
        return hasContent || isPlainBar;
    }

private:
    BandLimits m_limits;
    int m_firstEdgeRows = 0;
    int m_contentRows = 0;
    int m_secondEdgeRows = 0;
};

RowInk Classify(std::span<const uint8_t> row, int fullPixels) {
    const auto black = static_cast<int>(CountBytes(row, kMonoBlack));
    if (black >= fullPixels) return RowInk::Full;
    return Percent(black, row.size()) > 30 ? RowInk::Dark : RowInk::Light;
}

// The columns [first, end) of a band's row that lie inside its border.
std::pair<int, int> InsideOf(std::span<const uint8_t> row, int border) {
    const int width = static_cast<int>(row.size());
    int first = 0;
    while (first < width && row[first] == kMonoWhite) ++first;
    for (int passed = 0; passed < border && first < width && row[first] == kMonoBlack; ++passed) ++first;

    int end = width - 1;
    while (end > first && row[end] == kMonoWhite) --end;
    for (int passed = 1; passed < border && end > 0 && row[end] == kMonoBlack; ++passed) --end;
    return {first, end};
}

}  // namespace

void CGMInverseCells::Process() {
    if (!HasInput() || m_input->GetBpp() != 1) return;
    // An output of an earlier run would have its cells inverted twice.
    m_output.reset();
    m_pointsPerPixel = Ratio(kPointsPerInch, m_input->GetXDpi());

    // The rows are read from the input, which the inversion leaves as it is.
    const PixelView<const uint8_t> view = ViewOf(*m_input);
    const BandLimits limits{.edgeRows = ToPixels(1.5), .bodyRows = ToPixels(7.0)};
    if (view.Width() >= ToPixels(36.0) && view.Height() >= 2 * limits.edgeRows + limits.bodyRows) {
        const int fullPixels = view.Width() - ToPixels(4.0);
        // The row that ends a band starts no other.
        for (int y = view.Height() - 1; y >= 0; --y) {
            Band band(limits);
            while (y >= 0 && band.Extend(Classify(view.Row(y), fullPixels))) --y;
            if (band.IsCell() && !InvertCell(y + 1, y + band.Rows())) return;
        }
    }
    Succeed();
}

int CGMInverseCells::ToPixels(double points) const { return Round(Ratio(points, m_pointsPerPixel)); }

// A border of one point stays black, and becomes the cell's ruled frame.
bool CGMInverseCells::InvertCell(int firstRow, int lastRow) {
    const int border = ToPixels(1.0);
    if (static_cast<int>(m_input->GetWidth()) <= 3 * border || lastRow - firstRow <= 3 * border) return true;
    if (!m_output) m_output = CopyBitmap(L"InverseCells", *m_input);
    if (!m_output) return false;

    const PixelView<uint8_t> view = ViewOf(*m_output);

    CGMExtents cell;
    for (int y = firstRow + border; y <= lastRow - border; ++y) {
        const std::span<uint8_t> row = view.Row(y);
        const auto [first, end] = InsideOf(row, border);
        for (int x = first; x < end; ++x) row[x] = row[x] == kMonoBlack ? kMonoWhite : kMonoBlack;
        cell = cell.Union({first - 1, y, end, y});
    }
    m_cells.push_back(cell);
    return true;
}

void CGMInverseCells::ClearCells(CGMBitmap* mask) const {
    if (!mask) return;
    for (const CGMExtents& cell : m_cells) ViewOf(*mask).Crop(cell).Fill(kMonoWhite);
}
