#pragma once

#include "core/BitmapPtr.h"

class CxImage;

namespace page {

// The host's image as a grey or colour raster, with whatever is transparent laid over white. A huge colour page is
// halved when memory is short. Null for an image without pixels, and when there is no memory for the raster.
BitmapPtr ImportPage(CxImage& image);

// The image has two colours, black and white.
bool IsBilevel(const CxImage& image);

}  // namespace page
