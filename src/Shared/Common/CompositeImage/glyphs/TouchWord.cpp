/*
 * Condenses the outline of a glyph into a 64-bit word by asking many small yes-or-no questions
 * about where its ink lies. One prober is built per glyph; it derives its margins from the width
 * and height once, and its probes then add bits to one shared word. Bits for corners, edges and
 * middles stand for ink found, while those for wedges, bays and notches stand for paper. The
 * probes do not read the word, so their order does not matter. A glyph too small for separate
 * corners takes a short path that leaves most bits at 0.
 */
#include "glyphs/TouchWord.h"

#include <algorithm>
#include <optional>

namespace glyphs {
namespace {

class TouchProber {
public:
    explicit TouchProber(const Silhouette& glyph) : m_glyph(glyph) {}

    uint64_t Probe() {
        // Past this test the glyph is at least 3 pixels wide and high and its corners do not
        // overlap, which the later probes rely on. A flat glyph of 35 by 14 has corners of 7 and
        // counts as small too.
        if (m_width <= 2 * m_cornerWidth || m_height <= 2 * m_cornerHeight) {
            ProbeSmallGlyph();
            return m_word;
        }
        ProbeCorners();
        ProbeCornerFill();
        ProbeWedges();
        ProbeEdges();
        ProbeEdgeEnds();
        ProbeMiddles();
        ProbeLeftBays();
        ProbeRightBays();
        ProbeBottomNotch();
        ProbeTopNotch();
        return m_word;
    }

private:
    struct Point {
        int x;
        int y;
    };

    // Only ever adds a bit, so repeated calls for one bit mean "any of these". The condition is
    // handed back so that one answer can set a second bit or guard a deeper probe.
    bool Set(TouchBit bit, bool condition) {
        m_word |= uint64_t{condition} << bit;
        return condition;
    }

    // One clear row is enough. An empty range, with top below bottom, gives false.
    bool HasClearRow(int top, int bottom, int left, int right) const {
        for (int y = top; y <= bottom; ++y) {
            if (!m_glyph.InRow(y, left, right)) return true;
        }
        return false;
    }

    bool HasClearColumn(int left, int right, int top, int bottom) const {
        for (int x = left; x <= right; ++x) {
            if (!m_glyph.InColumn(x, top, bottom)) return true;
        }
        return false;
    }

    // Of a glyph that is all corners, only the ends of the two sides can be told apart.
    void ProbeSmallGlyph() {
        // With a side under 3 the word stays 0; from 3 on, a third is at least one row.
        if (m_height < 3 || m_width < 3) return;
        const int third = m_height / 3;
        Set(kTopLeftCorner, Set(kTopLeftPixel, m_glyph.At(0, 0)));
        Set(kTopRightCorner, Set(kTopRightPixel, m_glyph.At(m_lastX, 0)));
        Set(kBottomLeftCorner, Set(kBottomLeftPixel, m_glyph.At(0, m_lastY)));
        Set(kBottomRightCorner, Set(kBottomRightPixel, m_glyph.At(m_lastX, m_lastY)));
        Set(kLeftEdgeAtTop, m_glyph.InColumn(0, 0, third - 1));
        Set(kRightEdgeAtTop, m_glyph.InColumn(m_lastX, 0, third - 1));
        Set(kLeftEdgeAtBottom, m_glyph.InColumn(0, m_height - third, m_lastY));
        Set(kRightEdgeAtBottom, m_glyph.InColumn(m_lastX, m_height - third, m_lastY));
    }

    void ProbeCorners() {
        // Each corner is a triangle: at a width of 20 its rows reach 4, 3, 2 and 1 pixels in from
        // the side, starting at the outer row. The lower bound of 1 matters for slender glyphs
        // whose corner is 1 wide but 2 high.
        for (int y = 0; y < m_cornerHeight; ++y) {
            const int reach = std::max(m_cornerWidth - y, 1);
            Set(kBottomLeftCorner, m_glyph.InRow(m_lastY - y, 0, reach - 1));
            Set(kBottomRightCorner, m_glyph.InRow(m_lastY - y, m_width - reach, m_lastX));
            Set(kTopRightCorner, m_glyph.InRow(y, m_width - reach, m_lastX));
            Set(kTopLeftCorner, m_glyph.InRow(y, 0, reach - 1));
        }
        Set(kBottomLeftPixel, m_glyph.At(0, m_lastY));
        Set(kTopLeftPixel, m_glyph.At(0, 0));
        // Unlike the other three, this bit accepts ink in either of the last two rows.
        Set(kBottomRightPixel, m_glyph.InColumn(m_lastX, m_lastY - 1, m_lastY));
        Set(kTopRightPixel, m_glyph.At(m_lastX, 0));
    }

    void ProbeCornerFill() {
        const double strip = m_isSlender ? 0.1 : 0.25;
        // One sixteenth of the corner box in both cases: a quarter by a quarter of the area
        // divided by 16 is 1/256, a tenth by a quarter is 1/640. A glyph of 32 by 32 needs 4
        // marked pixels in a box of 8 by 8. For areas below the divisor the threshold is 0 and all
        // four bits are set.
        const int64_t enough = int64_t{m_width} * m_height / (m_isSlender ? 640 : 256);
        const int leftEnd = static_cast<int>(m_width * strip) - 1;
        const int rightStart = static_cast<int>((1 - strip) * m_width);
        const int topEnd = static_cast<int>(m_height * 0.25) - 1;
        const int bottomStart = static_cast<int>(m_height * 0.75);
        Set(kTopLeftFilled, m_glyph.Count(0, 0, leftEnd, topEnd) >= enough);
        Set(kBottomLeftFilled, m_glyph.Count(0, bottomStart, leftEnd, m_lastY) >= enough);
        Set(kTopRightFilled, m_glyph.Count(rightStart, 0, m_lastX, topEnd) >= enough);
        Set(kBottomRightFilled, m_glyph.Count(rightStart, bottomStart, m_lastX, m_lastY) >= enough);
    }

    void ProbeWedges() {
        constexpr int kRowsPerStep = 4;
        const int base = std::max(m_height / 16 + m_width / 8, 1);
        // The two bits stay 0 here, so a 0 means either ink in the wedge or a glyph too narrow for
        // its height to be probed.
        if (2 * base >= m_width) return;
        int bottomLeftInk = 0;
        int topRightInk = 0;
        // The wedge narrows by one pixel every four rows and ends at mid-height at the latest. A
        // glyph of 40 by 64 starts with a reach of 9 and ends with 2 after eight steps.
        for (int y = 0, reach = base; y < m_middleY && reach > 0; y += kRowsPerStep, --reach) {
            const int last = std::min(y + kRowsPerStep, m_middleY) - 1;
            bottomLeftInk += m_glyph.Count(0, m_lastY - last, reach - 1, m_lastY - y);
            topRightInk += m_glyph.Count(m_width - reach, y, m_lastX, last);
        }
        Set(kBottomLeftWedge, bottomLeftInk == 0);
        Set(kTopRightWedge, topRightInk == 0);
    }

    void ProbeEdges() {
        int rowMargin = std::max(m_height / 4, 1);
        if (m_height <= 2 * rowMargin + 2) rowMargin = 1;
        const auto inColumn = [&](int x) { return m_glyph.InColumn(x, rowMargin, m_lastY - rowMargin); };
        Set(kLeftEdge, inColumn(0));
        Set(kRightEdge, inColumn(m_lastX));
        // Under 10 pixels of width the two inner columns are not examined and count as touched.
        Set(kInsideRightEdge, m_width < 10 || inColumn(m_width - 3));
        Set(kInsideLeftEdge, m_width < 10 || inColumn(1));

        // The doubled margin is used only where enough columns remain: a width of 20 leaves
        // columns 8 to 11. At a width of 4 it would leave none, so the single margin applies and
        // columns 1 and 2 are read.
        const int columnMargin = m_width <= 4 * m_cornerWidth + 2 ? m_cornerWidth : 2 * m_cornerWidth;
        Set(kTopEdge, m_glyph.InRow(0, columnMargin, m_lastX - columnMargin));
        Set(kBottomEdge, m_glyph.InRow(m_lastY, columnMargin, m_lastX - columnMargin));
    }

    void ProbeEdgeEnds() {
        const int corner = m_cornerWidth;
        // The span starts on the last column of the corner, and the one at the right mirrors it:
        // at a width of 20 they are columns 3 to 6 and 13 to 16.
        Set(kBottomEdgeAtLeft, m_glyph.InRow(m_lastY, corner - 1, 2 * corner - 2));
        Set(kBottomEdgeAtRight, m_glyph.InRow(m_lastY, m_width - 2 * corner + 1, m_width - corner));
        // For glyphs under 10 wide the corner is 1, this range is empty and the bit stays 0.
        Set(kInsideLeftEdgeAtBottom, m_glyph.InColumn(1, m_lastY - 2 * corner + 2, m_lastY - corner));

        // Keeps the top and bottom spans of a side from overlapping.
        const int rows = 4 * corner < m_height ? 2 * corner : corner;
        Set(kRightEdgeAtBottom, m_glyph.InColumn(m_lastX, m_height - rows, m_lastY));
        Set(kLeftEdgeAtBottom, m_glyph.InColumn(0, m_height - rows, m_lastY));
        Set(kLeftEdgeAtTop, m_glyph.InColumn(0, 0, rows - 1));
        Set(kRightEdgeAtTop, m_glyph.InColumn(m_lastX, 0, rows - 1));
    }

    void ProbeMiddles() {
        const bool tiny = m_width < 4 || m_height < 4;
        // The pixel just inside the edge counts as well, so a dent one pixel deep does not lose
        // the middle. Tiny glyphs get all four bits.
        const auto atSide = [&](int edge, int inside) {
            return tiny || m_glyph.InColumn(edge, m_middleY - 1, m_middleY + 1) || m_glyph.At(inside, m_middleY);
        };
        const auto atEnd = [&](int edge, int inside) {
            return tiny || m_glyph.InRow(edge, m_middleX - 1, m_middleX + 1) || m_glyph.At(m_middleX, inside);
        };
        Set(kLeftMiddle, atSide(0, 1));
        Set(kRightMiddle, atSide(m_lastX, m_lastX - 1));
        Set(kTopMiddle, atEnd(0, 1));
        Set(kBottomMiddle, atEnd(m_lastY, m_lastY - 1));
    }

    void ProbeLeftBays() {
        Set(kLeftBay, !m_glyph.InRow(m_middleY, 0, m_quarterWidth));
        if (m_middleY <= 1) return;
        Set(kLeftBayAtTop, HasClearRow(m_eighthHeight, m_middleY - 1, 0, m_width / 3));
        Set(kLeftBayAtBottom, HasClearRow(m_middleY + 1, m_lastY - m_eighthHeight, 0, m_width / 3));
    }

    void ProbeRightBays() {
        const auto isClear = [&](int y, int depth) { return !m_glyph.InRow(y, m_width - depth, m_lastX); };
        const int aboveY = m_middleY - m_eighthHeight;
        // These two come first because the bay at mid-height also requires paper above and below
        // it.
        const bool below =
            Set(kRightBayBelowMiddle, m_quarterWidth > 1 && isClear(m_middleY + m_eighthHeight, m_quarterWidth));
        const bool above = Set(kRightBayAboveMiddle, m_quarterWidth > 1 && isClear(aboveY, m_quarterWidth));
        Set(kDeepRightBayAboveMiddle, m_quarterWidth > 2 && isClear(aboveY, 2 * m_quarterWidth));

        // Deeper than the quarter used above: at a width of 32 the bay must be 12 pixels deep
        // rather than 9, and the deep bay 16.
        const int depth = m_lastX - static_cast<int>(int64_t{m_width} * 19 / 32);
        if (Set(kRightBay, below && above && depth >= 2 && isClear(m_middleY, depth)))
            Set(kDeepRightBay, m_width / 8 >= 2 && isClear(m_middleY, depth + m_width / 8));

        // On taller glyphs the search goes closer to the bottom: at a height of 24 the margin is 2
        // instead of 4, which gives rows 13 to 21.
        const int margin = m_eighthHeight > 3 ? m_eighthHeight / 2 : m_eighthHeight;
        Set(kRightBayAtBottom, HasClearRow(m_middleY + 1, m_lastY - margin, m_width - m_width / 3, m_lastX));
    }

    // Halfway between the outermost paper pixels near the middle of a row.
    std::optional<int> FindOpening(int y) const {
        int left = std::max(m_middleX - m_eighthWidth, 0);
        int right = std::min(m_middleX + m_eighthWidth, m_lastX);
        // Guarantees a paper pixel in the range, which is what stops the two loops below. The
        // midpoint returned may itself be ink when a stroke stands between the outermost paper
        // pixels.
        if (m_glyph.Count(left, y, right, y) == right - left + 1) return std::nullopt;
        while (m_glyph.At(left, y)) ++left;
        while (m_glyph.At(right, y)) --right;
        return (left + right) / 2;
    }

    void ProbeBottomNotch() {
        const std::optional<int> opening = FindOpening(m_lastY);
        if (!opening) return;
        const auto isClearTo = [&](int y) { return !m_glyph.InColumn(*opening, y, m_lastY); };
        // The three depths are nested, so a deeper bit implies the shallower ones. At a height of
        // 32 they need 10, 14 and 19 clear rows in the opening's column.
        Set(kBottomNotch, isClearTo(m_lastY - m_quarterHeight));
        Set(kDeepBottomNotch, isClearTo(m_height - m_quarterHeight - m_eighthHeight));
        Set(kDeepestBottomNotch, isClearTo(m_height - m_quarterHeight - 2 * m_eighthHeight));

        const int top = m_lastY - m_height / 3;
        // Any clear column on that side will do; it need not join the opening.
        Set(kBottomNotchAtLeft, HasClearColumn(m_eighthWidth, m_middleX - 1, top, m_lastY));
        Set(kBottomNotchAtRight, HasClearColumn(m_middleX + 1, m_lastX - m_eighthWidth, top, m_lastY));
    }

    // The paper pixels of a column from row 0 on, as far as a notch is probed.
    int NotchLength(int x) const {
        // Stops one past the quarter height, so a result above that height means "at least this
        // long".
        int length = 0;
        while (length <= m_quarterHeight && !m_glyph.At(x, length)) ++length;
        return length;
    }

    // Runs along the paper like a drop of water: two pixels to the side, then deeper wherever it can.
    Point FollowNotch(Point at, int direction) const {
        const auto hasRoom = [&] { return (direction < 0 ? at.x > 1 : at.x < m_width - 2) && at.y < m_height - 2; };
        for (int sideSteps = 0; hasRoom();) {
            // Down is preferred only after two side steps, so that the path first leaves the
            // notch's own column. Until then ink at the side ends the run, even with paper below.
            // Every pass moves down or sideways within the limits of hasRoom, so the loop ends.
            if (sideSteps >= 2 && !m_glyph.At(at.x, at.y + 1)) {
                ++at.y;
            } else if (m_glyph.At(at.x + direction, at.y)) {
                break;
            } else {
                at.x += direction;
                ++sideSteps;
            }
        }
        return at;
    }

    void ProbeTopNotch() {
        const std::optional<int> opening = FindOpening(0);
        if (!opening) return;
        int x = *opening;
        int length = NotchLength(x);
        Set(kTopNotch, length > m_quarterHeight);
        // If ink closes the opening within its first two rows, the columns of the middle part are
        // tried from left to right and the first with two paper pixels is taken. At a width of 32
        // these are columns 9 to 27. The bit for the notch itself has already been decided from
        // the opening alone.
        for (int other = m_quarterWidth; length < 2; ++other) {
            if (other > std::min(3 * m_quarterWidth, m_lastX)) return;
            x = other;
            length = NotchLength(x);
        }

        // Starts three quarters down the notch, still on paper: a length of 10 gives row 6, and a
        // length of 2 gives row 1.
        const Point start{x, std::max(3 * (length - 1) / 4, 1)};
        const Point left = FollowNotch(start, -1);
        const Point right = FollowNotch(start, 1);
        const int shallowY = m_middleY - m_quarterHeight;
        // A path counts only if it got two columns away. At a height of 32 it must sink to row 7,
        // or to row 18 for the deep bit; the deep bit at the right asks for row 21 and a wider
        // shift.
        Set(kTopNotchLeadsDeepLeft, left.x <= x - 2 && left.y >= m_middleY + m_eighthHeight / 2);
        Set(kTopNotchLeadsLeft, left.x <= x - 2 && left.y >= shallowY);
        Set(kTopNotchLeadsDeepRight, right.x >= x + m_eighthWidth && right.y >= m_middleY + m_eighthHeight);
        Set(kTopNotchLeadsRight, right.x >= x + 2 && right.y >= shallowY);
    }

    // Members are initialised in the order of declaration, so each may be computed only from those
    // above it.
    const Silhouette m_glyph;
    const int m_width = m_glyph.Width();
    const int m_height = m_glyph.Height();
    const int m_lastX = m_width - 1;
    const int m_lastY = m_height - 1;
    const int m_middleX = m_width / 2;
    const int m_middleY = m_height / 2;
    // One more than the fraction, and so never 0.
    const int m_quarterWidth = m_width / 4 + 1;
    const int m_quarterHeight = m_height / 4 + 1;
    const int m_eighthWidth = m_width / 8 + 1;
    const int m_eighthHeight = m_height / 8 + 1;
    const bool m_isSlender = m_height > int64_t{3} * m_width;
    // A fifth of the width within 1 to 7: widths below 10 give 1, 20 gives 4, and 35 or more gives
    // 7.
    const int m_cornerWidth = std::clamp(m_width / 5, 1, 7);
    const int m_cornerHeight = m_cornerWidth == 1 && m_isSlender ? 2 : m_cornerWidth;
    uint64_t m_word = 0;
};

}  // namespace

uint64_t GetTouches(const Silhouette& glyph) { return TouchProber(glyph).Probe(); }

}  // namespace glyphs
