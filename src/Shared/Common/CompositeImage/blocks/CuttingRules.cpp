#include "blocks/CuttingRules.h"

#include <algorithm>

#include "core/Units.h"

namespace blocks {
namespace {

// One or two turned glyphs with no other glyph beside them.
bool IsAccident(int32_t turned, int32_t otherGlyphs, int32_t shapes) {
    if (otherGlyphs != 0) return false;
    const double percent = Percent(turned, shapes);
    if (turned == 1) return percent < 10.0 || (percent < 15.0 && shapes <= 15) || shapes <= 3;
    return turned == 2 && percent < 7.5;
}

// A tall line, such as a heading, whose pieces are long and close together. All bounds but the count are exclusive.
struct TallLineRule {
    double heightBelowPt;
    int32_t minCount;
    double meanGapBelowPt;
    double meanWidthAbovePt;
    double maxWidthAbovePt;
    bool suffices;  // the gaps need then be no wider than a third of the height

    bool Matches(const ColumnPieces& p) const {
        return p.heightPt < heightBelowPt && p.count >= minCount && p.meanGapPt < meanGapBelowPt &&
               p.meanWidthPt > meanWidthAbovePt && p.maxWidthPt > maxWidthAbovePt;
    }
};

constexpr TallLineRule kTallLineRules[] = {
    {42, 4, 12, 100, 0, true},    {37, 5, 12, 75, 110, true},  {45, 5, 8, 50, 85, true},
    {34, 3, 14, 100, 175, false}, {37, 6, 14, 60, 110, false}, {32, 4, 10, 40, 65, true},
};

bool MayBeOneLine(const ColumnPieces& p) {
    return p.heightPt < 15 || (p.heightPt < 17 && p.count > 3) ||
           std::ranges::any_of(kTallLineRules, [&](const TallLineRule& rule) { return rule.Matches(p); });
}

bool HasWordSpaces(const ColumnPieces& p, double maxGapInHeights) {
    return p.heightPt / 3 < p.meanGapPt && p.meanGapPt < maxGapInHeights * p.heightPt;
}

bool AreFewWords(const ColumnPieces& p) {
    const bool isBulletAndText =
        p.count == 2 && p.firstIsNarrowest && p.minWidthPt < 4.5 && p.meanGapPt > 14.0 && p.maxWidthPt > 180.0;
    return isBulletAndText || (HasWordSpaces(p, 1.2) && 2 * p.meanGapPt < p.meanWidthPt &&
                               p.meanWidthPt < 12 * p.meanGapPt && p.maxGapPt < 3.5 * p.meanGapPt);
}

bool AreManyWords(const ColumnPieces& p) {
    const bool shortWords = p.meanWidthPt < 8 * p.meanGapPt;
    if (shortWords && HasWordSpaces(p, p.partedByLine ? 1.1 : 1.2)) return true;

    const bool smallPrint = (p.heightPt < 13 && p.count > 5) || p.heightPt < 10;
    if (shortWords && smallPrint && HasWordSpaces(p, 2) && p.meanGapPt < 2.5 * p.meanWidthPt) return true;

    return p.meanWidthPt < 150 && p.meanGapPt < 1.2 * p.heightPt && p.maxGapPt < 2.2 * p.meanGapPt &&
           std::ranges::any_of(kTallLineRules,
                               [&](const TallLineRule& rule) { return rule.suffices && rule.Matches(p); });
}

}  // namespace

int32_t TextAngleOf(const TurnEvidence& e) {
    if (e.doubtful) return 0;

    // Where glyphs read both ways, twice as many settle it; else the page as a whole does.
    const auto prevails = [](int32_t own, int32_t other, size_t ownOnPage, size_t otherOnPage) {
        return own >= 2 * other || (other < 2 * own && ownOnPage >= otherOnPage);
    };
    const bool reads90 = Percent(e.turned90, e.upright + e.turned90) > 79.0 &&
                         prevails(e.turned90, e.turned270, e.turned90OnPage, e.turned270OnPage);
    const bool reads270 = Percent(e.turned270, e.upright + e.turned270) > 79.0 &&
                          prevails(e.turned270, e.turned90, e.turned270OnPage, e.turned90OnPage);

    if (reads270) return IsAccident(e.turned270, e.upright + e.turned90, e.shapes) ? 0 : -90;
    if (reads90) return IsAccident(e.turned90, e.upright + e.turned270, e.shapes) ? 0 : 90;
    return 0;
}

bool AreWordsOfOneLine(const ColumnPieces& pieces) {
    if (pieces.count < 2 || !MayBeOneLine(pieces)) return false;
    return pieces.count <= 3 ? AreFewWords(pieces) : AreManyWords(pieces);
}

}  // namespace blocks
