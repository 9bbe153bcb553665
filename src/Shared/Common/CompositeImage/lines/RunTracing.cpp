#include "lines/RunTracing.h"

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

// Traces along the rows of a view; vertical runs are traced on the transposed raster. A run starts on ink and keeps to
// its row for as long as each column has ink within the pad of it.
//
// Each column's ink in the band of rows within the pad is counted as the band slides down, which costs two passes over
// a row where testing the whole band afresh would cost one for each of its rows. Marking takes the pixels it turns from
// ink off the count, so the count always matches the pixels as they are now.
class RowTracer {
public:
    RowTracer(PixelView<uint8_t> view, const Direction& direction, const WorkGeometry& geometry, Tracing& tracing)
        : m_view(view),
          m_direction(direction),
          m_geometry(geometry),
          m_tracing(tracing),
          m_inkOnRow(view.Width()),
          m_inkNearRow(view.Width()),
          m_inkInBand(view.Width()) {
        for (int index = 0; index <= 2 * geometry.pad; ++index)
            m_probes.push_back({ProbeOffset(index) * view.Stride(), ProbeOffset(index)});
    }

    void Trace(int minRunLength) {
        const int edgeBand = m_geometry.dpi >> 4;
        const int pad = m_geometry.pad;
        const int start = m_geometry.Margin();
        const int end = m_view.Height() - m_geometry.Margin();
        if (start >= end) return;
        for (int y = start - pad; y < start + pad; ++y) CountInk(y, +1);
        for (int y = start; y < end; ++y) {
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
        const uint8_t* row = m_view.Row(y).data();
        const uint8_t crossable = m_direction.crossable;
        for (size_t x = 0; x < flags.size(); ++x) flags[x] = (row[x] == kMonoBlack) | (row[x] == crossable);
    }

    // Adds the ink of row y to the band's counts, or with a change of -1 takes it off.
    void CountInk(int y, int change) {
        const uint8_t* row = m_view.Row(y).data();
        const uint8_t crossable = m_direction.crossable;
        const auto step = static_cast<uint16_t>(change);  // -1 wraps, which subtracts
        for (size_t x = 0; x < m_inkInBand.size(); ++x)
            m_inkInBand[x] += static_cast<uint16_t>(step * ((row[x] == kMonoBlack) | (row[x] == crossable)));
    }

    // The row offset of the nearest pixel of column x that matches.
    template <class Predicate>
    std::optional<int> Probe(int x, int y, Predicate matches) const {
        const uint8_t* center = &m_view(x, y);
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
            uint8_t& pixel = m_view(column, y + *offset);
            if (m_direction.axis == Axis::Vertical && pixel == kHorizontalMark) ++m_tracing.pixels.crossing;
            // The white margin keeps the column inside the row, and the pixel lies in the band.
            if (IsInk(pixel)) --m_inkInBand[column];
            ++m_tracing.pixels.marked;
            pixel = m_direction.mark;
        }
    }

    const PixelView<uint8_t> m_view;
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
    const BitmapPtr transposed = NewBitmap(L"MarkLinesColumns", work.GetHeight(), work.GetWidth(), work.GetYDpi(),
                                           work.GetXDpi(), 1, NewPixels::Unset);
    if (!transposed) return std::nullopt;
    const PixelView<uint8_t> rows = ViewOf(work);
    const PixelView<uint8_t> columns = ViewOf(*transposed);

    Tracing tracing;
    tracing.pixels.ink = rows.Area() - CountPixels(rows, kMonoWhite);
    RowTracer(rows, kHorizontal, geometry, tracing).Trace(minRunLength);
    Transpose(rows, columns);
    RowTracer(columns, kVertical, geometry, tracing).Trace(minRunLength);
    if (!tracing.lines.vertical.empty()) Transpose(columns, rows);
    return tracing;
}

}  // namespace lines
