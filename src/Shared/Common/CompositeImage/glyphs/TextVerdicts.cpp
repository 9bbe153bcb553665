/*
 * Judges a page from its counts by fixed thresholds, each pairing a share in percent with absolute
 * numbers so that a few shapes alone cannot decide.
 */
#include "glyphs/TextVerdicts.h"

#include "core/Units.h"

namespace glyphs {
namespace {

double PercentOf(int64_t part, int64_t whole) { return Percent(static_cast<double>(part), static_cast<double>(whole)); }

}  // namespace

bool HoldsNoText(const PageTotals& page, bool colorPage) {
    const double glyphPercent = PercentOf(page.glyphs, page.shapes);
    // With 5 glyphs among 2000 shapes, 0.25 percent, only a colour page is judged to hold no text,
    // because the second test asks for 11 glyphs.
    return (colorPage && page.glyphs < 21 && page.shapes >= 1001 && glyphPercent < 0.8) ||
           (glyphPercent < 1.0 && page.glyphs >= 11);
}

bool IsSpeckled(const PageTotals& page, int64_t specks) {
    if (page.glyphs <= 50 || PercentOf(page.recognitions, page.glyphs) <= 5.0 || page.modalHeightPt < 5.9) return false;

    const int64_t all = page.dots + page.shapes;
    const int64_t removable = page.dots + specks;
    const double glyphPercent = PercentOf(page.glyphs, all);
    if (all > 20000) return glyphPercent < 1.0 && removable >= 10000;

    const bool readsWell = page.glyphs > 500 && PercentOf(page.glyphs, page.shapes) > 30;
    return readsWell && all > 2800 && PercentOf(page.dots, all) > 20 && glyphPercent < 30.0 && removable >= 1000;
}

}  // namespace glyphs
