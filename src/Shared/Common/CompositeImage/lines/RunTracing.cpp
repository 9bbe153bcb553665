#include "lines/RunTracing.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/PixelView.h"
#include "core/Transpose.h"

namespace lines {
namespace {

struct Direction {
    Axis axis;
    uint8_t mark;
    uint8_t crossable;       // what counts as ink besides black
    double minStraightness;  // pixels of length per sideways move of the ink
};

constexpr Direction kHorizontal{Axis::Horizontal, kHorizontalMark, kMonoBlack, 7.5};
constexpr Direction kVertical{Axis::Vertical, kVerticalMark, kHorizontalMark, 3.0};

// Traces along the rows of a view; vertical runs are traced on the transposed raster, a strip of it at a time. The view
// may hold a window of the rows only, whose first row is `firstRow`: rows are numbered as in the whole raster. A run
// starts on ink and keeps to its row for as long as each column has ink within the pad of it.
//
// Each column's ink in the band of rows within the pad is counted as the band slides down, which costs two passes over
// a row where testing the whole band afresh would cost one for each of its rows. Marking takes the pixels it turns from
// ink off the count, so the count always matches the pixels as they are now.
class RowTracer {
public:
    RowTracer(PixelView<uint8_t> view, int firstRow, const Direction& direction, const WorkGeometry& geometry,
              Tracing& tracing)
        : m_view(view),
          m_firstRow(firstRow),
          m_direction(direction),
          m_geometry(geometry),
          m_tracing(tracing),
          m_inkOnRow(view.Width()),
          m_inkNearRow(view.Width()),
          m_inkInBand(view.Width()) {
        for (int index = 0; index <= 2 * geometry.pad; ++index)
            m_probes.push_back({ProbeOffset(index) * view.Stride(), ProbeOffset(index)});
    }

    // Traces rows `from` up to `to` of a raster of `rows` rows. The view holds the rows within the pad of them.
    void Trace(int minRunLength, int rows, int from, int to) {
        const int edgeBand = m_geometry.dpi >> 4;
        const int pad = m_geometry.pad;
        const int end = rows - m_geometry.Margin();
        for (int y = from - pad; y < from + pad; ++y) CountInk(y, +1);
        for (int y = from; y < to; ++y) {
            CountInk(y + pad, +1);
            const bool nearEdge = y < edgeBand || y > end - edgeBand;
            TraceRow(y, nearEdge ? minRunLength / 2 : minRunLength);
            CountInk(y - pad, -1);
        }
    }

private:
    void TraceRow(int y, int minLength) {
        FlagInk(y, m_inkOnRow);
        int x = FindByte(m_inkOnRow, 0, 1);
        if (x == m_view.Width()) return;

        // These flags hold for the whole row, since a run marks no ink beyond its own end.
        // Taken out of the vectors first: a byte store could alias their ends, and the loop would not vectorise.
        const std::span<const uint16_t> band = m_inkInBand;
        uint8_t* near = m_inkNearRow.data();
        for (size_t column = 0; column < band.size(); ++column) near[column] = band[column] != 0;

        while (x < m_view.Width() - minLength) {
            const int end = FindByte(m_inkNearRow, x, 0);
            if (end - x >= minLength) RecordIfStraight(x, y, end - x);
            x = FindByte(m_inkOnRow, end, 1);
        }
    }

    bool IsInk(uint8_t value) const { return value == kMonoBlack || value == m_direction.crossable; }

    // 1 on ink, 0 elsewhere. Written with | rather than ||, like the counts below, so that the loop vectorises.
    void FlagInk(int y, std::span<uint8_t> flags) const {
        const uint8_t* row = Row(y);
        const uint8_t crossable = m_direction.crossable;
        for (size_t x = 0; x < flags.size(); ++x) flags[x] = (row[x] == kMonoBlack) | (row[x] == crossable);
    }

    // Adds the ink of row y to the band's counts, or with a change of -1 takes it off.
    void CountInk(int y, int change) {
        const uint8_t* row = Row(y);
        const uint8_t crossable = m_direction.crossable;
        const auto step = static_cast<uint16_t>(change);  // -1 wraps, which subtracts
        for (size_t x = 0; x < m_inkInBand.size(); ++x)
            m_inkInBand[x] += static_cast<uint16_t>(step * ((row[x] == kMonoBlack) | (row[x] == crossable)));
    }

    // The row offset of the nearest pixel of column x that matches.
    template <class Predicate>
    std::optional<int> Probe(int x, int y, Predicate matches) const {
        const uint8_t* center = Row(y) + x;
        for (const ProbeStep& probe : m_probes)
            if (matches(center[probe.step])) return probe.offset;
        return std::nullopt;
    }

    void RecordIfStraight(int x, int y, int length) {
        const auto isInk = [this](uint8_t value) { return IsInk(value); };
        int stretches = 1;
        int offset = 0;
        for (int column = x + 1; column < x + length; ++column) {
            const int next = Probe(column, y, isInk).value_or(offset);
            // The ratio only falls as stretches are added, so the first time that it fails, the run is lost.
            if (next != offset && Ratio(length, ++stretches) <= m_direction.minStraightness) return;
            offset = next;
        }
        if (Ratio(length, stretches) <= m_direction.minStraightness) return;

        const bool horizontal = m_direction.axis == Axis::Horizontal;
        OrthoLine line{.traceVertical = !horizontal, .traceHorizontal = horizontal};
        line.runs.push_back({horizontal ? x : y, horizontal ? y : x, length, horizontal});
        SetCourse(line, m_direction.axis,
                  {m_geometry.ToPoints(x), m_geometry.ToPoints(x + length - 1), m_geometry.ToPoints(y),
                   m_geometry.ToPoints(y + offset)});
        m_tracing.lines.Of(m_direction.axis).push_back(std::move(line));
        Mark(x, y, length);
    }

    // The start pixel stays as it is.
    void Mark(int x, int y, int length) {
        for (int column = x + 1; column <= x + length; ++column) {
            const std::optional<int> offset = Probe(column, y, [](uint8_t value) { return value != kMonoWhite; });
            if (!offset) return;
            uint8_t& pixel = Row(y + *offset)[column];
            if (m_direction.axis == Axis::Vertical && pixel == kHorizontalMark) ++m_tracing.pixels.crossing;
            // The white margin keeps the column inside the row, and the pixel lies in the band.
            if (IsInk(pixel)) --m_inkInBand[column];
            ++m_tracing.pixels.marked;
            pixel = m_direction.mark;
        }
    }

    uint8_t* Row(int y) const { return m_view.Row(y - m_firstRow).data(); }

    const PixelView<uint8_t> m_view;
    const int m_firstRow;
    const Direction m_direction;
    const WorkGeometry m_geometry;
    Tracing& m_tracing;
    std::vector<uint8_t> m_inkOnRow;
    std::vector<uint8_t> m_inkNearRow;
    // Per column. A band of 65536 rows would take a work raster far too large to be made.
    std::vector<uint16_t> m_inkInBand;
    // The pixels that Probe tests, in their order: the step in memory from the centre pixel, and the row offset.
    struct ProbeStep {
        ptrdiff_t step;
        int offset;  // in rows
    };
    std::vector<ProbeStep> m_probes;
};

}  // namespace

std::optional<Tracing> TraceRuns(CGMBitmap& work, const WorkGeometry& geometry, int minRunLength) {
    const PixelView<uint8_t> rows = ViewOf(work);
    const int pad = geometry.pad;
    const int margin = geometry.Margin();
    Tracing tracing;
    tracing.pixels.ink = rows.Area() - CountPixels(rows, kMonoWhite);
    if (margin < rows.Height() - margin)
        RowTracer(rows, 0, kHorizontal, geometry, tracing)
            .Trace(minRunLength, rows.Height(), margin, rows.Height() - margin);
    if (margin >= rows.Width() - margin) return tracing;

    // The columns are traced as rows of a transposed strip of them, with the pad's columns on either side that the
    // tracing reads and marks. Each strip starts from the columns as the strips before it left them, so the runs come
    // out as they would on the whole raster transposed at once, for a fraction of its memory.
    constexpr int kStripColumns = 256;
    const BitmapPtr strip =
        NewBitmap(L"MarkLinesColumns", work.GetHeight(), std::min<unsigned>(kStripColumns + 2 * pad, work.GetWidth()),
                  work.GetYDpi(), work.GetXDpi(), 1, NewPixels::Unset);
    if (!strip) return std::nullopt;
    for (int from = margin; from < rows.Width() - margin; from += kStripColumns) {
        const int to = std::min(from + kStripColumns, rows.Width() - margin);
        const CGMExtents columns{from - pad, 0, std::min(to + pad, rows.Width()) - 1, rows.Height() - 1};
        const PixelView<uint8_t> transposed =
            ViewOf(*strip).Crop({0, 0, rows.Height() - 1, columns.right - columns.left});
        Transpose(rows.Crop(columns), transposed);
        const size_t traced = tracing.lines.vertical.size();
        RowTracer(transposed, columns.left, kVertical, geometry, tracing).Trace(minRunLength, rows.Width(), from, to);
        // Only a run marks pixels.
        if (tracing.lines.vertical.size() != traced) Transpose(transposed, rows.Crop(columns));
    }
    return tracing;
}

}  // namespace lines
