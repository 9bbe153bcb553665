#include "lines/LineJoining.h"

#include <bit>
#include <limits>
#include <optional>

#include "core/Units.h"

namespace lines {
namespace {

constexpr double kTolerancePt = 2.0;
constexpr double kHalfTolerancePt = kTolerancePt / 2;
constexpr double kWidenedTolerancePt = kTolerancePt * 1.5;
constexpr double kNever = std::numeric_limits<double>::infinity();

// `line` takes over the other's extent and runs, at the level that their lengths weigh out.
void Absorb(OrthoLine& line, const OrthoLine& other, Axis axis) {
    const Course a = CourseOf(line, axis);
    const Course b = CourseOf(other, axis);
    Course joined{std::min(a.from, b.from), std::max(a.to, b.to), a.fromLevel, a.toLevel};
    if (const double total = a.Length() + b.Length(); total != 0) {
        joined.fromLevel = joined.toLevel =
            ((b.fromLevel + b.toLevel) * b.Length() / total + (a.fromLevel + a.toLevel) * a.Length() / total) / 2;
    }
    SetCourse(line, axis, joined);
    AppendRuns(line.runs, other);
}

void FlagShortLines(std::vector<OrthoLine>& lines, Axis axis, double shortPt) {
    for (OrthoLine& line : lines) line.shortLine = LengthOf(line, axis) < shortPt;
}

// How well two lines fit together.
struct Fit {
    double deviation = kNever;
    double overlapPercent = -kNever;  // negative for lines that lie apart

    // Beats whatever either of the two beats. A fit without overlap wins only where no other has been met, so beside
    // one with overlap it is left out: mixing the two would promise a fit that no pair has.
    Fit BestOfBoth(const Fit& other) const {
        if ((overlapPercent > 0) != (other.overlapPercent > 0)) return overlapPercent > 0 ? *this : other;
        return {std::min(deviation, other.deviation), std::max(overlapPercent, other.overlapPercent)};
    }
};

// A pair can fit in two ways: with the earlier line leading, and with the later one.
using PairFits = std::array<Fit, 2>;

Fit BestOf(const PairFits& fits) { return fits[0].BestOfBoth(fits[1]); }

double ExtentOf(const Course& a, const Course& b) { return std::max(a.to, b.to) - std::min(a.from, b.from); }

bool AreTwins(const Course& a, const Course& b) {
    return a.from == b.from && a.to == b.to && a.IsLevel() && b.IsLevel();
}

bool AreCollinear(const Course& a, const Course& b) {
    if (a.from == a.to || b.from == b.to) return false;
    const auto [low, high] = std::minmax({a.fromLevel, a.toLevel, b.fromLevel, b.toLevel});
    return high - low <= 1.0 || AreTwins(a, b) || Percent(high - low, ExtentOf(a, b)) < 3.0;
}

// The first pass: the rows of a thick line.
struct DoubledLines {
    PairFits FitsOf(const Course& a, const Course& b) const {
        const double deviation = std::abs(a.fromLevel - b.fromLevel);
        if (!AreTwins(a, b) || deviation > kHalfTolerancePt) return {};
        return {Fit{deviation, 0}, Fit{}};
    }

    static bool Beats(const Fit& fit, const Fit& best) { return fit.deviation < best.deviation; }
};

// The second pass: pieces that follow or cover one another.
struct BrokenLines {
    Axis axis;
    double gapPt;
    double tolerancePt;

    PairFits FitsOf(const Course& a, const Course& b) const {
        if (a.to + gapPt < b.from || b.to + gapPt < a.from || !AreCollinear(a, b)) return {};
        const double overlap = Percent(std::min(a.to, b.to) - std::max(a.from, b.from), ExtentOf(a, b));
        const auto fit = [&](double deviation) { return deviation == kNever ? Fit{} : Fit{deviation, overlap}; };
        return {fit(Deviation(a, b)), fit(Deviation(b, a))};
    }

    static bool Beats(const Fit& fit, const Fit& best) {
        if (fit.deviation >= best.deviation) return false;
        if (best.deviation == kNever) return true;
        if (fit.overlapPercent > 0 && fit.overlapPercent > best.overlapPercent) return true;
        return Percent(fit.deviation, best.deviation) < 75 && fit.overlapPercent > 10;
    }

    // kNever when `b` neither continues `a` nor lies along it.
    double Deviation(const Course& a, const Course& b) const {
        const double endToEnd = std::max(std::abs(a.toLevel - b.fromLevel), std::abs(b.toLevel - a.fromLevel));
        if (endToEnd <= tolerancePt && Continues(a, b)) return endToEnd;

        const auto [nearer, farther] =
            std::minmax({std::abs(a.fromLevel - b.fromLevel), std::abs(a.toLevel - b.toLevel)});
        return nearer <= kHalfTolerancePt && Covers(a, b) ? farther : kNever;
    }

    bool Continues(const Course& a, const Course& b) const {
        if (b.from <= a.to) return b.from >= a.from && b.to >= a.to;
        const double gap = b.from - a.to;
        return b.from < a.to + gapPt && b.to >= a.to + gapPt && (a.Length() > gap || b.Length() > gap);
    }

    bool Covers(const Course& a, const Course& b) const {
        // A stroke of a letter that stands on a page-wide rule is no part of it.
        const bool strokeBesideRule = axis == Axis::Horizontal && a.IsLevel() && b.IsLevel() &&
                                      a.fromLevel != b.fromLevel && a.Length() > 500.0 && b.Length() < 15.0;
        return b.from >= a.from && a.to >= b.to && !strokeBesideRule;
    }
};

// Holds for each line a fit that none of its pairs can surpass, and for each power-of-two range of lines the best of
// those, so that a search skips whole ranges.
class FitBounds {
public:
    explicit FitBounds(size_t count) : m_leaves(std::bit_ceil(count)), m_nodes(2 * m_leaves) {}

    const Fit& Of(size_t line) const { return m_nodes[m_leaves + line]; }

    void Set(size_t line, const Fit& bound) {
        size_t node = m_leaves + line;
        m_nodes[node] = bound;
        while (node /= 2) m_nodes[node] = m_nodes[2 * node].BestOfBoth(m_nodes[2 * node + 1]);
    }

    // The first line from `first` on whose bound is promising. The best of two fits must be so if either is.
    template <class Predicate>
    std::optional<size_t> Find(size_t first, Predicate promising) const {
        if (first >= m_leaves) return std::nullopt;
        size_t node = m_leaves + first;
        while (true) {
            if (promising(m_nodes[node])) {
                if (node >= m_leaves) return node - m_leaves;
                node *= 2;
                continue;
            }
            while (node % 2 == 1) node /= 2;
            if (node == 0) return std::nullopt;
            ++node;
        }
    }

private:
    size_t m_leaves;
    std::vector<Fit> m_nodes;
};

// The lines of one direction while they are joined. They keep their places, in the order of their first levels: an
// absorbed line is only flagged, and a joined one may drift out of that order.
class JoinList {
public:
    JoinList(std::vector<OrthoLine> lines, Axis axis) : m_lines(std::move(lines)), m_axis(axis) {
        SortByLevel(m_lines, axis);
        double maxSlant = 0;
        for (const OrthoLine& line : m_lines) {
            const Course course = CourseOf(line, axis);
            m_entries.push_back({.course = course, .firstLevel = course.fromLevel});
            maxSlant = std::max(maxSlant, course.Slant());
        }
        m_window = 2 * (2 * kTolerancePt + maxSlant);
        m_reach = 2 * (kTolerancePt + maxSlant);
    }

    size_t Size() const { return m_lines.size(); }
    size_t Joins() const { return m_joins; }
    size_t Remaining() const { return Size() - m_joins; }
    bool IsAbsorbed(size_t line) const { return m_entries[line].absorbed; }
    const Course& operator[](size_t line) const { return m_entries[line].course; }

    // The places [first, end) of all lines whose level is near enough for a join with this one.
    std::pair<size_t, size_t> Neighborhood(size_t line) const {
        const auto placeOf = [this](double level) -> size_t {
            return std::ranges::lower_bound(m_entries, level, {}, &Entry::firstLevel) - m_entries.begin();
        };
        const double level = (*this)[line].fromLevel;
        return {placeOf(level - m_reach - m_maxDrift), placeOf(level + m_reach + m_maxDrift)};
    }

    // The search for partners of `a` ends at the first line that lies beyond its window.
    bool IsInWindow(size_t a, size_t b) const {
        const double level = (*this)[a].fromLevel;
        if (m_entries[b].firstLevel + m_maxDrift - level < m_window - kTolerancePt) return true;
        for (size_t line = a + 1; line <= b; ++line)
            if (!IsAbsorbed(line) && (*this)[line].fromLevel - level > m_window) return false;
        return true;
    }

    void Join(size_t a, size_t b) {
        Absorb(m_lines[a], m_lines[b], m_axis);
        m_lines[b] = {};
        m_entries[b].absorbed = true;
        m_entries[a].course = CourseOf(m_lines[a], m_axis);
        m_maxDrift = std::max(m_maxDrift, std::abs((*this)[a].fromLevel - m_entries[a].firstLevel));
        ++m_joins;
    }

    std::vector<OrthoLine> TakeRemaining() {
        std::vector<OrthoLine> remaining;
        for (size_t line = 0; line < Size(); ++line)
            if (!IsAbsorbed(line)) remaining.push_back(std::move(m_lines[line]));
        return remaining;
    }

private:
    struct Entry {
        Course course;
        double firstLevel;
        bool absorbed = false;
    };

    std::vector<OrthoLine> m_lines;
    Axis m_axis;
    std::vector<Entry> m_entries;
    double m_window = 0;
    double m_reach = 0;
    double m_maxDrift = 0;
    size_t m_joins = 0;
};

// Joins the best pair again and again. Which pair is best depends on the order in which they are met, so every search
// goes through the pairs in list order; but it knows each line's possible partners, and skips the lines that have none
// to beat the best so far.
template <class Rules>
class JoinPass {
public:
    JoinPass(JoinList& list, const Rules& rules)
        : m_list(list), m_rules(rules), m_partners(list.Size()), m_bounds(list.Size()) {
        for (size_t line = 0; line < list.Size(); ++line)
            if (!list.IsAbsorbed(line)) FindLaterPartners(line);
    }

    void Run() {
        size_t start = 0;
        while (true) {
            if (const std::optional<Pair> pair = FindBestPair(start)) {
                // In a long list, the lines before the last join wait until nothing is left behind it.
                if (m_list.Remaining() > 100) start = pair->earlier;
                Join(*pair);
            } else if (start != 0) {
                start = 0;
            } else {
                return;
            }
        }
    }

private:
    struct Pair {
        size_t earlier;
        size_t later;
    };

    PairFits FitsOf(size_t earlier, size_t later) const {
        if (m_list.IsAbsorbed(earlier) || m_list.IsAbsorbed(later)) return {};
        return m_rules.FitsOf(m_list[earlier], m_list[later]);
    }

    void AddIfPartners(size_t earlier, size_t later) {
        const Fit fit = BestOf(FitsOf(earlier, later));
        if (fit.deviation == kNever) return;
        std::vector<size_t>& partners = m_partners[earlier];
        const auto place = std::ranges::lower_bound(partners, later);
        if (place == partners.end() || *place != later) partners.insert(place, later);
        m_bounds.Set(earlier, m_bounds.Of(earlier).BestOfBoth(fit));
    }

    void FindLaterPartners(size_t line) {
        const size_t end = m_list.Neighborhood(line).second;
        for (size_t later = line + 1; later < end; ++later) AddIfPartners(line, later);
    }

    void Join(Pair pair) {
        m_list.Join(pair.earlier, pair.later);
        FindLaterPartners(pair.earlier);
        for (size_t line = m_list.Neighborhood(pair.earlier).first; line < pair.earlier; ++line)
            AddIfPartners(line, pair.earlier);
    }

    // Joins leave stale partners and bounds behind; they are put right when a search comes by.
    void Refresh(size_t line) {
        Fit bound;
        std::erase_if(m_partners[line], [&](size_t partner) {
            const Fit fit = BestOf(FitsOf(line, partner));
            bound = bound.BestOfBoth(fit);
            return fit.deviation == kNever;
        });
        m_bounds.Set(line, bound);
    }

    std::optional<Pair> FindBestPair(size_t start) {
        std::optional<Pair> pair;
        Fit best;
        const auto beatsBest = [&best](const Fit& fit) { return Rules::Beats(fit, best); };
        for (auto line = m_bounds.Find(start, beatsBest); line; line = m_bounds.Find(*line + 1, beatsBest)) {
            Refresh(*line);
            for (const size_t partner : m_partners[*line]) {
                const PairFits fits = FitsOf(*line, partner);
                const auto fit = std::ranges::find_if(fits, beatsBest);
                if (fit == fits.end() || !m_list.IsInWindow(*line, partner)) continue;
                best = *fit;
                pair = Pair{*line, partner};
            }
        }
        return pair;
    }

    JoinList& m_list;
    const Rules m_rules;
    std::vector<std::vector<size_t>> m_partners;  // later lines, in order
    FitBounds m_bounds;
};

// The line that `a` is merged with: the last one that overlaps it, or else the nearest, if that is near enough.
std::optional<size_t> FindBridge(const std::vector<OrthoLine>& lines, size_t index, Axis axis, double tolerancePt) {
    const Course a = CourseOf(lines[index], axis);
    if (a.Length() <= 40.0) return std::nullopt;

    const double minPartnerPt = axis == Axis::Horizontal ? 8.0 : 16.0;
    size_t pick = 0;
    double pickGap = kNever;
    for (size_t other = 0; other < lines.size(); ++other) {
        const Course b = CourseOf(lines[other], axis);
        if (other == index || std::abs(a.fromLevel - b.fromLevel) >= tolerancePt || b.Length() <= minPartnerPt)
            continue;
        const double gap = std::max({b.from - a.to, a.from - b.to, 0.0});
        if (gap == 0 || gap < pickGap) {
            pick = other;
            pickGap = gap;
        }
    }
    if (pickGap < 40.0 && Percent(pickGap, a.Length() + LengthOf(lines[pick], axis)) < 25) return pick;
    return std::nullopt;
}

}  // namespace

bool JoinLines(std::vector<OrthoLine>& lines, Axis axis, const JoinLimits& limits) {
    JoinList list(std::move(lines), axis);
    JoinPass(list, DoubledLines{}).Run();
    const bool widened = list.Remaining() > 50 && Percent(list.Joins(), list.Remaining()) < 10;
    JoinPass(list, BrokenLines{axis, limits.gapPt, widened ? kWidenedTolerancePt : kTolerancePt}).Run();

    lines = list.TakeRemaining();
    SortByLevel(lines, axis);
    FlagShortLines(lines, axis, limits.shortPt);
    return widened;
}

void BridgeLineGaps(std::vector<OrthoLine>& lines, Axis axis, double shortPt, int dpi) {
    if (lines.size() > 300) return;
    const double tolerancePt = dpi < 99 ? 4.0 : 2.0;
    for (size_t index = 0; index < lines.size();) {
        if (const std::optional<size_t> other = FindBridge(lines, index, axis, tolerancePt)) {
            Absorb(lines[index], lines[*other], axis);
            lines.erase(lines.begin() + static_cast<ptrdiff_t>(*other));
            index = 0;
        } else {
            ++index;
        }
    }
    FlagShortLines(lines, axis, shortPt);
}

}  // namespace lines
