#pragma once

#include "core/BitmapPtr.h"
#include "page/ThresholdSearch.h"

namespace page {

// A grey raster with its contrast adjusted.
struct ContrastedGray {
    BitmapPtr raster;  // null when a step failed
    bool stretched = false;
    bool levelled = false;     // its paper was grey or uneven, and has been made white
    uint8_t paperLevel = 255;  // the source's paper, where its cells were found to be paper; else white
};

// The page as the detectors read it: black and white, without lone specks, and always dark on light.
struct WorkingMono {
    BitmapPtr raster;  // null when a step failed
    bool inverse = false;
    double noisePercent = 0;
};

ContrastedGray AdjustContrast(CGMBitmap& gray, bool forDetection = false);
// From 400 dpi on it has half the resolution of the source. Its paper is white, whatever the source's was.
ContrastedGray CreateWorkingGray(CGMBitmap& source);
// The threshold at which the angle pass reads a working grey. Levelling turns the paper's grain and stains into light
// greys just under white, which the usual threshold of a grey page would make into specks that hide the text lines.
uint8_t AnglesThreshold(uint8_t threshold, bool levelled);
// `detectPolarity` clear keeps the mono as the threshold makes it, even when it is mostly black.
WorkingMono Binarize(CGMBitmap& gray, Binarization binarization, bool detectPolarity = true);
// The same for a grey that nothing reads afterwards: it is let go as soon as it is thresholded.
WorkingMono Binarize(BitmapPtr gray, Binarization binarization);

}  // namespace page
