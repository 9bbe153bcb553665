#include "lines/LineMask.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/FloodFill.h"

namespace lines {
namespace {

constexpr uint8_t kLine = kHorizontalMark;
// Line pixels that are still to be counted, and later whatever the open paper reaches.
constexpr uint8_t kFresh = kVerticalMark;
constexpr uint8_t kReached = kVerticalMark;

constexpr int kNoSideLimit = std::numeric_limits<int>::max();

// The nearest ink across a run, or null. From probe `sideLimitStart` on, paper ends the search on its side.
uint8_t* FindInk(uint8_t* center, ptrdiff_t across, int pad, int sideLimitStart) {
    bool sideEnded[2] = {false, false};
    for (int index = 0; index <= 2 * pad; ++index) {
        if (sideEnded[index % 2]) continue;
        uint8_t* pixel = center + ProbeOffset(index) * across;
        if (*pixel == kMonoBlack || *pixel == kLine || *pixel == kFresh) return pixel;
        if (*pixel == kMonoWhite && index >= sideLimitStart) sideEnded[index % 2] = true;
    }
    return nullptr;
}

double PerimeterOf(const OrthoTable& frame) { return 2 * ((frame.right - frame.left) + (frame.bottom - frame.top)); }

void Replace(PixelView<uint8_t> view, uint8_t from, uint8_t to) {
    TransformPixels(view, view, [=](uint8_t value) { return value == from ? to : value; });
}

// The number of pixels of one value from row y towards row 0, which is left out.
int CountDownward(PixelView<const uint8_t> view, int x, int y, uint8_t value) {
    int row = y;
    while (row > 0 && view(x, row) == value) --row;
    return y - row;
}

bool IsDarkInSource(const CGMBitmap& source, int x, int y) {
    int sum = 0;
    for (const int row : {y, y + 1}) {
        const tagRGBQUAD color = source.GetPixelColor(static_cast<unsigned>(x), static_cast<unsigned>(row));
        sum += color.red + color.green + color.blue;
    }
    return sum / 6 <= 32;
}

int MeanRowOf(PixelView<const uint8_t> view, uint8_t value) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int y = 0; y < view.Height(); ++y) {
        const auto inRow = static_cast<int64_t>(CountBytes(view.Row(y), value));
        sum += inRow * y;
        count += inRow;
    }
    return count == 0 ? 0 : static_cast<int>(sum / count);
}

}  // namespace

// Runs start inside the input, so the margin holds every probe and halo. Returns how many pixels the runs cover.
int64_t LineMask::PaintRuns(std::span<const OrthoLineRun> runs, int sideLimitStart) {
    std::vector<uint8_t*> painted;
    for (const OrthoLineRun& run : runs) {
        const ptrdiff_t along = run.horizontal ? 1 : m_view.Stride();
        const ptrdiff_t across = run.horizontal ? m_view.Stride() : 1;
        const uint8_t haloBefore = run.horizontal ? kHaloAbove : kHaloLeft;
        const uint8_t haloAfter = run.horizontal ? kHaloBelow : kHaloRight;
        uint8_t* center = &m_view(run.x, run.y);
        for (int step = 0; step < run.length; ++step, center += along) {
            uint8_t* ink = FindInk(center, across, m_geometry.pad, run.horizontal ? sideLimitStart : kNoSideLimit);
            if (!ink) break;
            if (*ink != kFresh) painted.push_back(ink);
            *ink = kFresh;
            for (int offset = -m_geometry.Margin(); offset <= m_geometry.Margin(); ++offset) {
                uint8_t& pixel = center[offset * across];
                if (pixel == kMonoWhite) pixel = offset > 0 ? haloAfter : haloBefore;
            }
        }
    }
    for (uint8_t* pixel : painted) *pixel = kLine;
    return std::ssize(painted);
}

// A halo along the whole of a straightened table line, which also covers the gaps between its runs.
void LineMask::PaintBand(const OrthoLine& line, int halfWidth) {
    const auto toWork = [this](double points) { return m_geometry.ToPixels(points) + m_geometry.pad; };
    const auto [left, right] = std::minmax({toWork(line.x1), toWork(line.x2)});
    const auto [top, bottom] = std::minmax({toWork(line.y1), toWork(line.y2)});
    const auto paint = [this](const CGMExtents& area, uint8_t halo) { Replace(m_view.Crop(area), kMonoWhite, halo); };
    if (line.traceHorizontal) {
        paint({left, top - halfWidth, right, top - 1}, kHaloAbove);
        paint({left, top, right, top + halfWidth}, kHaloBelow);
    } else {
        paint({left - halfWidth, top, left - 1, bottom}, kHaloLeft);
        paint({left, top, left + halfWidth, bottom}, kHaloRight);
    }
}

// In steps of a quarter point.
double LineMask::HalfThickness(int64_t pixels, double lengthPt) const {
    const int32_t areaSqPt = Round(pixels * m_geometry.pointsPerPixel * m_geometry.pointsPerPixel);
    return Round(2 * Ratio(areaSqPt, lengthPt)) * 0.25;
}

double LineMask::HalfThickness() const { return HalfThickness(CountPixels(m_view, kLine), m_lengthPt); }

void LineMask::PaintTables(std::span<OrthoTable> tables, double deskewAngle) {
    for (OrthoTable& table : tables)
        table.halfLineThickness = HalfThickness(PaintRuns(table.frameRuns, 4), PerimeterOf(table));

    const int halfWidth = std::abs(deskewAngle) <= 0.49 ? m_geometry.pad : 2 * m_geometry.pad;
    for (const OrthoTable& table : tables) {
        PaintRuns(table.innerRuns, 3);
        for (const OrthoLine& line : table.lines) PaintBand(line, halfWidth);
    }
}

void LineMask::PaintLines(std::span<const OrthoLine> lines, Axis axis) {
    for (const OrthoLine& line : lines) {
        PaintRuns(line.runs, kNoSideLimit);
        m_lengthPt += LengthOf(line, axis);
    }
}

void LineMask::PaintBoxes(std::span<const OrthoTable> boxes) {
    for (const OrthoTable& box : boxes) {
        PaintRuns(box.frameRuns, kNoSideLimit);
        m_lengthPt += PerimeterOf(box);
    }
}

// The paper along the two sides of the block reaches no ink, so that the ragged end of a line that runs into a side
// goes with the line, and so does any ink that has no paper of its own farther in.
void LineMask::SealSides() {
    const int stripWidth = 3 * m_geometry.pad + 1;
    if (m_view.Width() < stripWidth) return;
    for (int y = 0; y < m_view.Height(); ++y)
        for (const int left : {0, m_view.Width() - stripWidth})
            std::ranges::replace(m_view.Row(y).subspan(left, stripWidth), kMonoWhite, kReached);
}

// All paper is reached, so only the ink beside it needs a fill.
void LineMask::ReachFromPaper() {
    FillWorkBuffer work;
    const CGMExtents input = m_geometry.InputArea();
    for (int y = input.top; y <= input.bottom; ++y) {
        const std::span<const uint8_t> row = m_view.Row(y);
        for (int x = FindByte(row, 0, kMonoBlack); x <= input.right; x = FindByte(row, x + 1, kMonoBlack)) {
            if (row[x - 1] == kMonoWhite || row[x + 1] == kMonoWhite || m_view(x, y - 1) == kMonoWhite ||
                m_view(x, y + 1) == kMonoWhite)
                FloodFill<Connectivity::Four>(m_view, x, y, EqualTo(kMonoBlack), kReached, work);
        }
    }
    Replace(m_view, kMonoWhite, kReached);
}

// A single pixel between an underline and its halo belongs to the line; a stroke three pixels high that the halo has
// swallowed, near its outer edge, belongs to a letter.
void LineMask::TidyUnderlineEdges() {
    FillWorkBuffer work;
    const PixelView<uint8_t> view = m_view;
    const auto columnReads = [view](int x, int y, std::initializer_list<uint8_t> values) {
        return std::ranges::all_of(values, [&](uint8_t value) { return y < view.Height() && view(x, y++) == value; });
    };
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<const uint8_t> row = view.Row(y);
        if (FindByte(row, 0, kLine) == view.Width() && FindByte(row, 0, kHaloBelow) == view.Width()) continue;
        for (int x = 0; x < view.Width(); ++x) {
            if (columnReads(x, y, {kLine, kReached, kHaloBelow}))
                view(x, y + 1) = kLine;
            else if (columnReads(x, y, {kHaloBelow, kMonoBlack, kMonoBlack, kMonoBlack, kHaloBelow, kReached}))
                FloodFill<Connectivity::Four>(view, x, y + 2, EqualTo(kMonoBlack), kReached, work);
        }
    }
}

void LineMask::ClaimUnreachedInk() {
    Replace(m_view, kReached, kMonoWhite);
    Replace(m_view, kMonoBlack, kLine);
}

// Coming from the head of the page, a line that is met before any halo has a letter standing on it.
bool LineMask::ReleaseTouchedColumn(int x, const CGMBitmap* source) {
    const int lastRow = m_view.Height() - 1;
    const int row = lastRow - CountDownward(m_view, x, lastRow, kMonoWhite);
    const int height = CountDownward(m_view, x, row, kLine);
    if (height == 0) return false;
    const bool hasColors = source && source->GetXDpi() == static_cast<unsigned>(m_geometry.dpi);
    if (hasColors && !IsDarkInSource(*source, x - m_geometry.Margin(), row - m_geometry.Margin())) return false;

    const int past = row - height;
    m_view.Crop({x, past + 1, x, row}).Fill(kMonoWhite);
    for (int column = x; column >= std::max(x - 11, 0); --column) {
        if (m_view(column, past) != kLine) continue;
        m_view(column, past) = m_view(column, past + 1) = kMonoWhite;
        if (past > 0 && m_view(column, past - 1) == kLine) m_view(column, past - 1) = kMonoWhite;
    }
    return true;
}

// Ink that floats inside the halo over an underline is the foot of a letter.
void LineMask::ReleaseRunBetweenHalos(int x, int meanRow) {
    int row = m_view.Height() - 1;
    int haloOver = 0;
    for (; row > 0 && (haloOver == 0 || m_view(x, row) != kLine); --row) haloOver += m_view(x, row) == kHaloBelow;

    const int height = CountDownward(m_view, x, row, kLine);
    const int past = row - height;
    const int haloUnder = CountDownward(m_view, x, past, kHaloBelow);
    const bool floats = haloOver >= 2 && ((height >= 4 && haloUnder >= 2) || (height >= 3 && haloUnder >= 3));
    if (floats && past > meanRow) m_view.Crop({x, past + 1, x, row}).Fill(kMonoWhite);
}

void LineMask::SpareOpenInk() {
    ReachFromPaper();
    ClaimUnreachedInk();
}

void LineMask::SpareOpenText() {
    SealSides();
    ReachFromPaper();
    TidyUnderlineEdges();
    ClaimUnreachedInk();
}

int32_t LineMask::ReleaseLetterFeet(const CGMBitmap* source) {
    int32_t releasedColumns = 0;
    for (int x = 0; x < m_view.Width(); ++x) releasedColumns += ReleaseTouchedColumn(x, source);
    const int meanRow = MeanRowOf(m_view, kLine);
    for (int x = 0; x < m_view.Width(); ++x) ReleaseRunBetweenHalos(x, meanRow);
    return releasedColumns;
}

void LineMask::WriteTo(PixelView<uint8_t> mask) const {
    TransformPixels(m_view.Crop(m_geometry.InputArea()), mask,
                    [](uint8_t value) { return value <= kMonoWhite ? kMonoWhite : kMonoBlack; });
}

}  // namespace lines
