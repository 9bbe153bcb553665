#include "page/ThresholdSearch.h"

#include <cmath>
#include <optional>

namespace page {
namespace {

using Score = std::function<double(Binarization)>;

bool ReadsPoorly(const FirstReading& first) {
    const bool fineGrayScan = !first.bilevelSource && !first.colorPage && first.dpi > 301;
    const bool stretchedColor = first.colorPage && first.contrastStretched;
    return first.score < kReadsAsText || (fineGrayScan && first.score < 16.0) || (stretchedColor && first.score < 18.0);
}

// No threshold changes a page that came in black and white, but thicker strokes may heal broken glyphs.
Binarization SearchDilation(const FirstReading& first, const Score& score) {
    Binarization best = first.binarization;
    double bestScore = first.score;
    for (uint8_t dilation = 1; dilation <= 5; ++dilation) {
        const Binarization attempt{best.threshold, dilation};
        const double attemptScore = score(attempt);
        if (attemptScore <= 1.1 * bestScore) continue;
        best = attempt;
        bestScore = attemptScore;
        if (attemptScore > kReadsAsText) break;
    }
    return best;
}

// Tries three thresholds and then twice more between the better two. `attempt` gives the score of a threshold, or
// nothing to end the search.
template <class Attempt>
void WalkThresholds(Attempt attempt) {
    const std::optional<double> middle = attempt(175);
    if (!middle) return;
    const std::optional<double> dark = attempt(125);
    if (!dark) return;
    const std::optional<double> light = attempt(225);
    if (!light) return;

    const auto refine = [&](double lower, double upper, uint8_t between, uint8_t below, uint8_t above) {
        const std::optional<double> inner = attempt(between);
        if (!inner || std::abs(*inner - upper + lower) < 0.2) return;
        attempt(*inner + upper > *inner + lower ? above : below);
    };
    if (*light + *middle > *dark + *middle)
        refine(*middle, *light, 200, 188, 212);
    else
        refine(*dark, *middle, 150, 138, 162);
}

// A colour page gets the best threshold, any other the first that will do.
Binarization SearchThreshold(const FirstReading& first, const Score& score) {
    Binarization best = first.binarization;
    double scoreToBeat = first.colorPage ? first.score : 11.999;
    WalkThresholds([&](uint8_t threshold) -> std::optional<double> {
        const double attemptScore = score({threshold, 0});
        if (attemptScore <= scoreToBeat) return attemptScore;
        best.threshold = threshold;
        scoreToBeat = attemptScore;
        if (!first.colorPage || attemptScore > 35.0) return std::nullopt;
        return attemptScore;
    });
    return best;
}

}  // namespace

bool KeepsTurnedMono(bool turned, double score) { return !turned || score >= kReadsAsText; }

Binarization SearchBinarization(const FirstReading& first, const Score& score) {
    if (!ReadsPoorly(first)) return first.binarization;
    return first.bilevelSource ? SearchDilation(first, score) : SearchThreshold(first, score);
}

}  // namespace page
