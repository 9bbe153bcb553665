#pragma once

#include <cstdint>
#include <functional>

// The search for the way of making a grey page black and white under which the glyph recogniser reads most. A score is
// the percentage of the page's shapes that it recognises.
namespace page {

struct Binarization {
    uint8_t threshold = 0;
    uint8_t dilation = 0;

    friend constexpr bool operator==(const Binarization&, const Binarization&) = default;
};

// Under this score a page does not read as text.
inline constexpr double kReadsAsText = 12.0;

// What is known about the page when the search begins.
struct FirstReading {
    Binarization binarization;
    double score = 0;
    unsigned dpi = 0;
    bool bilevelSource = false;
    bool colorPage = false;
    bool contrastStretched = false;
};

// Calls `score` at most five times, and not at all for a page that reads well enough as it is.
Binarization SearchBinarization(const FirstReading& first, const std::function<double(Binarization)>& score);

// Whether a mono that was turned from white on black into black on white stays so. A dark photograph or a page on dark
// paper is mostly black at every threshold; turned, it keeps only its highlights, and the rest would be cut out of
// every block. Light type on a dark ground reads as text once turned, so only a turned mono that reads as text is kept.
bool KeepsTurnedMono(bool turned, double score);

}  // namespace page
