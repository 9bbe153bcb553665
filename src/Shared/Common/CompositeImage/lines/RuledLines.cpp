/*
 * Splits long ruled lines off the traced ones. Verticals are taken by length alone, while a
 * horizontal must also meet a vertical already taken, so the vertical pass has to come first.
 * Lines that don't qualify stay in the caller's lists. The density that picks the limits is judged
 * before anything is removed.
 */
#include "lines/RuledLines.h"

namespace lines {
namespace {

struct RuleLimits {
    double minVerticalPt;
    double minHorizontalPt;
    double marginPt;
};

constexpr RuleLimits kSparseLimits{144.0, 36.0, 3.0};
constexpr RuleLimits kDenseLimits{288.0, 144.0, 1.5};
constexpr RuleLimits kDenseRuledLimits{36.0, 144.0, 1.5};

// Near ends are enough; otherwise the line must start within the rule's height and cross it or end
// at it. With a margin of 3, a line from x 90 to 110 crosses a rule at 100, since 90 < 97 and 110
// > 103.
bool Meets(const OrthoLine& line, const OrthoLine& rule, double margin) {
    for (const Point lineEnd : {FirstEnd(line), SecondEnd(line)})
        for (const Point ruleEnd : {FirstEnd(rule), SecondEnd(rule)})
            if (SquaredGap(lineEnd, ruleEnd) <= margin * margin) return true;

    if (line.y1 <= rule.y1 - margin || line.y1 >= rule.y2 + margin) return false;
    const bool crosses = line.x1 < rule.x1 - margin && line.x2 > rule.x1 + margin;
    return crosses || std::abs(line.x1 - rule.x1) < margin || std::abs(line.x2 - rule.x1) < margin;
}

// A second call adds to the same rules, so horizontals left by the first are tested against the
// verticals of both.
void MoveRules(LineLists& lines, const RuleLimits& limits, LineLists& rules) {
    const auto move = [&](Axis axis, auto isRule) {
        for (OrthoLine& line : TakeLines(lines.Of(axis), isRule))
            rules.Of(axis).push_back(Leveled(std::move(line), axis));
    };
    move(Axis::Vertical, [&](const OrthoLine& line) { return LengthOf(line, Axis::Vertical) >= limits.minVerticalPt; });
    move(Axis::Horizontal, [&](const OrthoLine& line) {
        return LengthOf(line, Axis::Horizontal) >= limits.minHorizontalPt &&
               std::ranges::any_of(rules.vertical,
                                   [&](const OrthoLine& rule) { return Meets(line, rule, limits.marginPt); });
    });
}

}  // namespace

LineLists TakeRules(LineLists& lines, const WorkGeometry& geometry) {
    const bool dense = IsDense(lines, geometry);
    LineLists rules;
    MoveRules(lines, dense ? kDenseLimits : kSparseLimits, rules);
    // Two very long rules show that a dense page is ruled after all, so its shorter lines are trusted too.
    if (dense && rules.vertical.size() >= 2) MoveRules(lines, kDenseRuledLimits, rules);
    return rules;
}

}  // namespace lines
