#include "lines/Tables.h"

#include <optional>

#include "core/PixelView.h"
#include "lines/Frames.h"

namespace lines {
namespace {

struct FrameLimits {
    double cornerPt;
    double minAreaSqPt;
    double pageAreaSqPt;
};

FrameLimits LimitsFor(const LineLists& lines, const WorkGeometry& geometry) {
    const double pageArea = geometry.ToPoints(geometry.width) * geometry.ToPoints(geometry.height);
    if (IsDense(lines, geometry)) return {2.5, pageArea / 25, pageArea};
    return {4.0, 1500.0, pageArea};
}

std::vector<OrthoLine> LinesLongerThan(const std::vector<OrthoLine>& lines, Axis axis, double lengthPt) {
    std::vector<OrthoLine> longer;
    for (const OrthoLine& line : lines)
        if (LengthOf(line, axis) > lengthPt) longer.push_back(line);
    return longer;
}

// Negative for ranges that lie apart.
double Overlap(double lowA, double highA, double lowB, double highB) {
    return std::min(highA, highB) - std::max(lowA, lowB);
}

double ShorterPercent(const OrthoLine& a, const OrthoLine& b, Axis axis) {
    const auto [shorter, longer] = std::minmax({LengthOf(a, axis), LengthOf(b, axis)});
    return Percent(shorter, longer);
}

// Whether a side along `axis` lies between the ends of the other two sides rather than at them.
bool SideCutsInside(const Frame& frame, Axis axis, double insetPt) {
    const std::array horizontals{frame.bottom, frame.top};
    const std::array verticals{frame.left, frame.right};
    const auto& others = axis == Axis::Horizontal ? verticals : horizontals;
    const Course a = CourseOf(*others[0], Across(axis));
    const Course b = CourseOf(*others[1], Across(axis));
    return std::ranges::any_of(axis == Axis::Horizontal ? horizontals : verticals, [&](const OrthoLine* side) {
        const Course course = CourseOf(*side, axis);
        const auto [low, high] = std::minmax(course.fromLevel, course.toLevel);
        return Overlap(low, high, std::min(a.from, b.from) + insetPt, std::max(a.to, b.to) - insetPt) >= 0;
    });
}

bool IsTableFrame(const Frame& frame, const FrameLimits& limits) {
    const double area = frame.Bounds().Area();
    if (area <= limits.minAreaSqPt) return false;

    const double pagePercent = Percent(area, limits.pageAreaSqPt);
    const std::array<double, 4> gaps = frame.SquaredCornerGaps();
    const double sloppiness = gaps[0] + gaps[1] + gaps[2] + gaps[3];
    if (pagePercent < 0.5 && sloppiness > limits.minAreaSqPt * 0.5) return false;
    if (frame.CountCorners(limits.cornerPt) == 4) return true;

    const bool isSmall = pagePercent < 10 && area < limits.minAreaSqPt * 2.5;
    if (isSmall && sloppiness > 2 * limits.cornerPt * limits.cornerPt) return false;
    return ShorterPercent(*frame.left, *frame.right, Axis::Vertical) >= 20 &&
           ShorterPercent(*frame.top, *frame.bottom, Axis::Horizontal) >= 10 &&
           !SideCutsInside(frame, Axis::Horizontal, 1.5 * limits.cornerPt) &&
           !SideCutsInside(frame, Axis::Vertical, 1.5 * limits.cornerPt);
}

struct AcceptedFrame {
    Frame frame;
    FrameBounds bounds;
    bool kept = true;
};

// A frame that has been beaten still beats the smaller ones that come after it.
void Compete(const Frame& frame, std::vector<AcceptedFrame>& accepted) {
    const FrameBounds bounds = frame.Bounds();
    for (AcceptedFrame& rival : accepted) {
        const FrameBounds& other = rival.bounds;
        if (Overlap(bounds.left, bounds.right, other.left, other.right) <= 0 ||
            Overlap(bounds.top, bounds.bottom, other.top, other.bottom) <= 0)
            continue;
        if (other.Area() > bounds.Area()) return;
        rival.kept = false;
    }
    accepted.push_back({frame, bounds});
}

// What it takes for a line to divide a table from one border to another.
struct DividerRules {
    Axis axis;
    double endTolerancePt;
    double minSpacingPt;  // from the borders' ends, and from other dividers
    bool strict;          // it must fill the span, and keep its distance from the dividers of earlier rounds too
};

// The places of two borders in their list.
using BorderPair = std::pair<size_t, size_t>;

// The borders, sorted by level, that a line passes over and that lie at the given end of it.
std::vector<size_t> BordersAt(double end, const Course& line, const std::vector<Course>& borders, double tolerancePt) {
    std::vector<size_t> found;
    const double reach = tolerancePt + 1;  // clear of any rounding
    auto border = std::ranges::lower_bound(borders, end - reach, {}, &Course::fromLevel);
    for (; border != borders.end() && border->fromLevel < end + reach; ++border) {
        if (std::abs(end - border->fromLevel) < tolerancePt && line.fromLevel > border->from &&
            line.toLevel < border->to)
            found.push_back(border - borders.begin());
    }
    return found;
}

// The first two borders that the line connects.
std::optional<BorderPair> FindBorders(const Course& line, const std::vector<Course>& borders,
                                      const DividerRules& rules) {
    const std::vector<size_t> starts = BordersAt(line.from, line, borders, rules.endTolerancePt);
    if (starts.empty()) return std::nullopt;
    const std::vector<size_t> ends = BordersAt(line.to, line, borders, rules.endTolerancePt);
    for (const size_t start : starts) {
        for (const size_t end : ends) {
            if (end <= start) continue;
            const Course& a = borders[start];
            const Course& b = borders[end];
            if (rules.strict && Percent(line.Length(), b.fromLevel - a.fromLevel) <= 90) continue;
            if (line.fromLevel - std::min(a.from, b.from) > rules.minSpacingPt &&
                std::max(a.to, b.to) - line.fromLevel > rules.minSpacingPt)
                return BorderPair{start, end};
        }
    }
    return std::nullopt;
}

bool RepeatsAny(const Course& line, const std::vector<Course>& others, double minSpacingPt) {
    return std::ranges::any_of(others, [&](const Course& other) {
        return std::abs(line.fromLevel - other.fromLevel) < minSpacingPt && line.from < other.to &&
               other.from < line.to;
    });
}

// Finds the inner lines of one table in rounds of alternating direction: the columns found between two rows are the
// borders of further rows, and so on until a round adds nothing.
class TableSplitter {
public:
    TableSplitter(OrthoTable& table, LineLists& lines, bool toleranceWidened)
        : m_table(table),
          m_lines(lines),
          m_rowRules{Axis::Horizontal, toleranceWidened ? 6.0 : 4.0, 6.0, false},
          m_columnRules{Axis::Vertical, 4.0, 12.0, true} {}

    void SplitTableByColumns() {
        StartFromFrame();
        while (FindInnerVerticals() && FindInnerHorizontals()) {
        }
    }

    void SplitTableByRows() {
        StartFromFrame();
        while (FindInnerHorizontals() && FindInnerVerticals()) {
        }
    }

private:
    struct Divider {
        BorderPair borders;
        OrthoLine line;
    };

    void StartFromFrame() {
        const OrthoTable& t = m_table;
        m_rows = {{t.left, t.right, t.top, t.top}, {t.left, t.right, t.bottom, t.bottom}};
        m_columns = {{t.top, t.bottom, t.left, t.left}, {t.top, t.bottom, t.right, t.right}};
    }

    bool FindInnerVerticals() { return FindInnerLines(m_columnRules, m_rows, m_columns); }
    bool FindInnerHorizontals() { return FindInnerLines(m_rowRules, m_columns, m_rows); }

    // In the order of their borders.
    std::vector<Divider> TakeDividers(const DividerRules& rules, const std::vector<Course>& borders) {
        std::vector<Divider> dividers;
        TakeLines(m_lines.Of(rules.axis), [&](const OrthoLine& line) {
            const std::optional<BorderPair> pair = FindBorders(CourseOf(line, rules.axis), borders, rules);
            if (pair) dividers.push_back({*pair, line});
            return pair.has_value();
        });
        std::ranges::stable_sort(dividers, {}, &Divider::borders);
        return dividers;
    }

    // True when `parallels` has grown. Lines that repeat another leave the list too.
    bool FindInnerLines(const DividerRules& rules, std::vector<Course>& borders, std::vector<Course>& parallels) {
        std::ranges::stable_sort(borders, {}, &Course::fromLevel);
        const size_t known = parallels.size();
        std::vector<Course> found;
        for (auto& [pair, line] : TakeDividers(rules, borders)) {
            const Course traced = CourseOf(line, rules.axis);
            const bool repeats = RepeatsAny(traced, found, rules.minSpacingPt) ||
                                 (rules.strict && RepeatsAny(traced, parallels, rules.minSpacingPt));
            found.push_back(traced);
            if (repeats) continue;

            parallels.push_back({borders[pair.first].fromLevel, borders[pair.second].fromLevel, traced.MeanLevel(),
                                 traced.MeanLevel()});
            SetCourse(line, rules.axis, parallels.back());
            AppendRuns(m_table.innerRuns, line);
            m_table.lines.push_back(std::move(line));
        }
        return parallels.size() > known;
    }

    OrthoTable& m_table;
    LineLists& m_lines;
    const DividerRules m_rowRules;
    const DividerRules m_columnRules;
    std::vector<Course> m_rows;
    std::vector<Course> m_columns;
};

// The ink of a rule across one column of a horizontal line, or one row of a vertical one.
class RuleCrossSections {
public:
    RuleCrossSections(const CGMBitmap& mono, Axis axis) : m_mono(ViewOf(mono)), m_axis(axis) {}

    // The middle of the ink nearest to `across` at `along`, unless that ink reaches farther than `reach` from it, as a
    // crossing rule or text that touches the rule do.
    std::optional<double> MiddleAt(int along, int across, int reach) const {
        std::optional<int> nearest;
        for (int distance = 0; distance <= reach && !nearest; ++distance) {
            if (IsInk(along, across - distance)) nearest = across - distance;
            if (IsInk(along, across + distance)) nearest = across + distance;
        }
        if (!nearest) return std::nullopt;
        int low = *nearest;
        int high = *nearest;
        while (IsInk(along, low - 1) && across - low <= reach) --low;
        while (IsInk(along, high + 1) && high - across <= reach) ++high;
        if (across - low > reach || high - across > reach) return std::nullopt;
        return (low + high) / 2.0;
    }

    int Length() const { return m_axis == Axis::Horizontal ? m_mono.Width() : m_mono.Height(); }

private:
    bool IsInk(int along, int across) const {
        const int x = m_axis == Axis::Horizontal ? along : across;
        const int y = m_axis == Axis::Horizontal ? across : along;
        return x >= 0 && y >= 0 && x < m_mono.Width() && y < m_mono.Height() && m_mono(x, y) == kMonoBlack;
    }

    PixelView<const uint8_t> m_mono;
    Axis m_axis;
};

// The median middle of the rule along the whole line, in input pixels.
std::optional<double> RuleMiddle(const CGMBitmap& mono, const WorkGeometry& geometry, const OrthoLine& line, Axis axis,
                                 int reach) {
    const Course course = CourseOf(line, axis);
    const RuleCrossSections sections(mono, axis);
    const int across = geometry.InputPixel(course.fromLevel);
    const int last = std::min(geometry.InputPixel(course.to), sections.Length() - 1);
    std::vector<double> middles;
    for (int along = std::max(geometry.InputPixel(course.from), 0); along <= last; ++along) {
        if (const std::optional<double> middle = sections.MiddleAt(along, across, reach)) middles.push_back(*middle);
    }
    if (middles.empty()) return std::nullopt;
    const auto median = middles.begin() + std::ssize(middles) / 2;
    std::ranges::nth_element(middles, median);
    return *median;
}

}  // namespace

void CentreLinesOnInk(std::span<OrthoTable> tables, const CGMBitmap& mono) {
    const WorkGeometry geometry(mono);
    for (OrthoTable& table : tables) {
        // Far enough for a line that lies on its rule's edge, or a point off it, to see the whole rule.
        const int reach = 2 * geometry.pad + 2 * geometry.ToPixels(2 * table.halfLineThickness);
        for (OrthoLine& line : table.lines) {
            const bool horizontal = line.y1 == line.y2;
            if (horizontal == (line.x1 == line.x2)) continue;
            const Axis axis = horizontal ? Axis::Horizontal : Axis::Vertical;
            const std::optional<double> middle = RuleMiddle(mono, geometry, line, axis, reach);
            if (!middle) continue;
            const Course course = CourseOf(line, axis);
            const double level = geometry.InputPoints(*middle);
            SetCourse(line, axis, {course.from, course.to, level, level});
        }
    }
}

std::vector<OrthoTable> BuildTables(LineLists& lines, const WorkGeometry& geometry, bool toleranceWidened) {
    const FrameLimits limits = LimitsFor(lines, geometry);
    const LineLists candidates{LinesLongerThan(lines.horizontal, Axis::Horizontal, 32.0),
                               LinesLongerThan(lines.vertical, Axis::Vertical, 8.0)};
    std::vector<AcceptedFrame> accepted;
    ForEachFrame(candidates, limits.cornerPt, [&](const Frame& frame) {
        if (IsTableFrame(frame, limits)) Compete(frame, accepted);
    });

    std::vector<OrthoTable> tables;
    for (const AcceptedFrame& winner : accepted) {
        if (!winner.kept) continue;
        UsedLines sides;
        for (const OrthoLine* side : winner.frame.Sides()) sides.Add(*side);
        lines.RemoveUsedLines(sides);

        TableSplitter splitter(tables.emplace_back(MakeBox(winner.frame, geometry)), lines, toleranceWidened);
        splitter.SplitTableByColumns();
        splitter.SplitTableByRows();
    }
    return tables;
}

}  // namespace lines
