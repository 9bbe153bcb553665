/*
 * The raster is allocated before anything is copied, so a failed allocation returns with no
 * attribute to undo.
 */
#include "pixels/ResizedBitmap.h"

namespace pixels {

BitmapPtr NewResizedBitmap(const wchar_t* name, const CGMBitmap& source, unsigned width, unsigned height) {
    BitmapPtr bitmap =
        NewBitmap(name, width, height, source.GetXDpi(), source.GetXDpi(), source.GetBpp(), NewPixels::Unset);
    if (!bitmap) return nullptr;

    bitmap->SetOffset(source.GetDx(), source.GetDy());
    bitmap->SetGGG(source.IsGGG());
    bitmap->SetDCTCompression(source.UseDCTCompression(), source.GetDCTQuality());
    if (source.IsGray()) bitmap->SetGray();
    if (source.IsIndexed()) bitmap->SetPalette(&source);
    // An indexed or grey source names its transparent pixels by an index, any other by a colour,
    // so the flag alone doesn't tell which of the two to carry over.
    if (source.IsTransparent()) {
        if (source.IsIndexed() || source.IsGray())
            bitmap->SetTransparentIndex(source.GetTransparentIndex());
        else
            bitmap->SetTransparentColor(source.GetTransparentColor());
    }
    return bitmap;
}

}  // namespace pixels
