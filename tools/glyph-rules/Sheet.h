#pragma once

#include <vector>

#include "Random.h"
#include "core/BitmapPtr.h"
#include "core/PixelView.h"

namespace rules {

// Printed paper at the resolution at which it will be scanned: 0 is paper and 1 is ink. Row 0 is the bottom line.
class Sheet {
public:
    Sheet(int width, int height, unsigned dpi)
        : m_width(width), m_height(height), m_dpi(dpi), m_ink(static_cast<size_t>(width) * height) {}

    PixelView<float> Ink() { return {m_ink.data(), m_width, m_height}; }
    unsigned Dpi() const { return m_dpi; }

    // A Gaussian blur; the deviation is in pixels.
    void Blur(double deviation);

private:
    int m_width;
    int m_height;
    unsigned m_dpi;
    std::vector<float> m_ink;
};

// Adds smooth hills and hollows of about the given size.
void AddRelief(PixelView<float> ink, double cellPx, double strength, Random& random);

// What paper and scanner do to a sheet. The defaults do nothing.
struct Scanner {
    double grain = 0;  // uneven ink, which the blur turns into ragged edges
    double blurPx = 0;
    double noise = 0;        // of the sensor
    double threshold = 0.5;  // lower is heavier

    BitmapPtr Scan(Sheet sheet, Random& random) const;
};

// The black and white page that the angle steps make of a grey or colour scan; null when a step fails.
BitmapPtr AnglesMono(CGMBitmap& scan);

// Old paper, dark and blotched, scanned in grey with a grainy sensor. Tones run from 0 for white to 1 for black.
struct AgedPaper {
    double tone = 0.25;
    double blotches = 0.08;  // the deviation of the paper's tone from place to place
    double inkTone = 0.85;
    double inkGrain = 0.2;  // uneven ink
    double grain = 0.06;    // of the sensor, in each pixel
    double blurPx = 0.7;

    // A grey raster.
    BitmapPtr Scan(Sheet sheet, Random& random) const;

    // Paper and ink of an early book, drawn at random: grey and blotched, but light enough to be levelled.
    static AgedPaper OfOldPrint(Random& random, double leastBlurPx);
};

}  // namespace rules
