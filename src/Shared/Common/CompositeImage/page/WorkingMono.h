#pragma once

#include "core/BitmapPtr.h"
#include "page/ThresholdSearch.h"

namespace page {

// A grey raster with its contrast adjusted.
struct ContrastedGray {
    BitmapPtr raster;  // null when a step failed
    bool stretched = false;
};

// The page as the detectors read it: black and white, without lone specks, and always dark on light.
struct WorkingMono {
    BitmapPtr raster;  // null when a step failed
    bool inverse = false;
    double noisePercent = 0;
};

ContrastedGray AdjustContrast(CGMBitmap& gray, bool forDetection = false);
// From 400 dpi on it has half the resolution of the source.
ContrastedGray CreateWorkingGray(CGMBitmap& source);
// `detectPolarity` clear keeps the mono as the threshold makes it, even when it is mostly black.
WorkingMono Binarize(CGMBitmap& gray, Binarization binarization, bool detectPolarity = true);

}  // namespace page
