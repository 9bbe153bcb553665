/*
 * Finds the skew in two stages, on flipped working copies that leave the input untouched. Sweep
 * scores whole steps across the range, on a further reduced copy if the resolution allows, and
 * Bisect then refines the best step on the finer copy. An angle carries over between the two
 * because it doesn't depend on scale.
 */
#include "pixels/CGMDeskew.h"

#include <array>
#include <cmath>
#include <optional>

#include "concurrency/CConcurrencySections.h"
#include "core/Units.h"
#include "pixels/CGMShrinkIndexed.h"
#include "pixels/ShearScorer.h"

using pixels::ShearScorer;

namespace {

constexpr double kRangeDegrees = 5.0;
constexpr double kStepDegrees = 1.0;
constexpr double kPrecisionDegrees = 0.01;
constexpr double kNegligibleDegrees = 0.025;

bool IsNegligible(double degrees) { return std::abs(degrees) <= kNegligibleDegrees; }

bool IsWorthHalving(const CGMBitmap& mono) {
    return mono.GetXDpi() > 205 && mono.GetYDpi() > 205 && mono.GetWidth() > 1 && mono.GetHeight() > 1;
}

// The best of the angles from -range to range. None when that is one of the two ends, for the peak may then lie beyond.
std::optional<double> Sweep(const ShearScorer& scorer, double range, double step) {
    // A range of 5 with a step of 1 gives 11 angles, -5 to 5, with index 5 as the level one.
    const int angles = Truncate(2 * range / step + 1.0);
    int best = 0;
    double bestScore = 0;
    for (int i = 0; i < angles; ++i) {
        const double score = scorer.Score(i * step - range);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    // If no score rises above 0, best is still 0, so that case ends here too.
    if (best == 0 || best == angles - 1) return std::nullopt;
    return best * step - range;
}

struct Probe {
    double degrees;
    double score = 0;
};

// Each section writes the score of its own probe, so they share nothing that changes. They hold
// references to locals, which relies on Execute returning only after both have run.
std::array<Probe, 2> ProbeBothSides(const ShearScorer& scorer, double angle, double reach) {
    std::array<Probe, 2> probes = {{{angle - reach}, {angle + reach}}};
    CConcurrencySections sections;
    for (Probe& probe : probes)
        sections.AddParallelSection([&scorer, &probe] { probe.score = scorer.Score(probe.degrees); });
    sections.Execute();
    return probes;
}

double Bisect(const ShearScorer& scorer, double angle, double step, double precision) {
    Probe best{angle, scorer.Score(angle)};
    // With a step of 1 and a precision of 0.01, reach runs 0.5, 0.25 and so on down to 0.015625:
    // six rounds, two scores each.
    for (double reach = step / 2; reach >= precision; reach /= 2) {
        // Once both probes would lie within the negligible band, further rounds can't matter and
        // the page counts as straight.
        if (IsNegligible(best.degrees - reach) && IsNegligible(best.degrees + reach)) return 0;
        for (const Probe& probe : ProbeBothSides(scorer, best.degrees, reach))
            if (probe.score > best.score) best = probe;
    }
    return best.degrees;
}

}  // namespace

void CGMDeskew::Process() {
    m_skewAngle = 0;
    if (!HasInput() || !m_input->IsMono()) return;
    if (FindSkewSweepAndSearchScore(kRangeDegrees, kStepDegrees, kPrecisionDegrees)) Succeed();
}

bool CGMDeskew::FindSkewSweepAndSearchScore(double range, double step, double precision) {
    const BitmapPtr fine =
        IsWorthHalving(*m_input) ? Run(CGMShrinkIndexed(m_input, 1)) : CopyBitmap(L"NonShrink2x", *m_input);
    if (!fine) return false;
    // A page without ink is a success with angle 0, not a failure.
    if (fine->IsNoInk()) return true;
    // Flipped before the coarse copy is made from it, so both scorers see the same orientation and
    // their angles agree in sign.
    fine->FlipVertical();

    BitmapPtr coarse;
    if (IsWorthHalving(*fine)) {
        coarse = Run(CGMShrinkIndexed(fine.get(), 1));
        if (!coarse) return false;
    }

    const ShearScorer scorer(ViewOf(*fine));
    const std::optional<double> rough =
        coarse ? Sweep(ShearScorer(ViewOf(*coarse)), range, step) : Sweep(scorer, range, step);
    const double angle = rough ? Bisect(scorer, *rough, step, precision) : 0;
    // The search ran on the flipped page.
    m_skewAngle = IsNegligible(angle) ? 0 : -angle;
    return true;
}
