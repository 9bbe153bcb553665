/*
 * Scales a raster's offset and size by one factor, taken from its horizontal resolution: offset
 * 100 and width 200 at 300 dpi become left 50 and right 150 at 150 dpi.
 */
#include "core/CGMExtents.h"

#include "core/CGMBitmap.h"
#include "core/Units.h"

CGMExtents CGMExtents::FromBitmap(const CGMBitmap* bitmap, int dpi) {
    const double scale = Ratio(dpi, bitmap->GetXDpi());
    const int32_t x = Round(bitmap->GetDx() * scale);
    const int32_t y = Round(bitmap->GetDy() * scale);
    const double width = Round(bitmap->GetWidth() * scale);
    const double height = Round(bitmap->GetHeight() * scale);
    return {x, y, Truncate(x + width), Truncate(y + height)};
}
