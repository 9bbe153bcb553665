#pragma once

#include <cstdint>
#include <memory>

#include "core/CGMOCRBitmap.h"
#include "core/CGMSession.h"
#include "core/ReturnToSession.h"

// Owning pointers to rasters, and the way in which the library's own code makes them.

using orvand::ReturnToSession;

using BitmapPtr = std::unique_ptr<CGMBitmap, ReturnToSession>;
using OCRBitmapPtr = std::unique_ptr<CGMOCRBitmap, ReturnToSession>;
using BYTEArrayPtr = std::unique_ptr<BYTEArray, ReturnToSession>;

// What a new raster holds. Unset pixels are whatever the memory held before: every one must then be written.
enum class NewPixels { Unset, Zero };

// Takes over a raster from the session's factory. Null when it has no pixel memory, and so is every maker below.
template <class Bitmap>
std::unique_ptr<Bitmap, ReturnToSession> Usable(Bitmap* bitmap) {
    std::unique_ptr<Bitmap, ReturnToSession> owner(bitmap);
    if (owner && !owner->HasData()) owner.reset();
    return owner;
}

inline BitmapPtr NewBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi,
                           uint8_t bytesPerPixel, NewPixels pixels) {
    return Usable(CGMSession::Instance().CreateCGMBitmap(name, width, height, xDpi, yDpi, bytesPerPixel, nullptr,
                                                         pixels == NewPixels::Zero));
}

inline BitmapPtr NewBitmapLike(const wchar_t* name, const CGMBitmap& source, uint8_t bytesPerPixel, NewPixels pixels) {
    return Usable(source.CGMInstance().CreateCGMBitmap(name, &source, bytesPerPixel, false, pixels == NewPixels::Zero));
}

inline BitmapPtr CopyBitmap(const wchar_t* name, const CGMBitmap& source) {
    return Usable(source.CGMInstance().CreateCGMBitmap(name, &source, source.GetBpp(), true, false));
}

inline OCRBitmapPtr NewOCRBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi,
                                 uint8_t bytesPerPixel, NewPixels pixels) {
    return Usable(CGMSession::Instance().CreateCGMOCRBitmap(name, width, height, xDpi, yDpi, bytesPerPixel,
                                                            pixels == NewPixels::Zero));
}

inline OCRBitmapPtr CopyOCRBitmap(const wchar_t* name, const CGMBitmap& source) {
    return Usable(source.CGMInstance().CreateCGMOCRBitmap(name, &source, source.GetBpp(), true, false));
}

inline OCRBitmapPtr CutBitmap(const wchar_t* name, const CGMBitmap& source, const CGMExtents& rectangle,
                              int factor = 1) {
    return Usable(CGMBitmap::CreateSubBitmap(name, &source, rectangle, factor));
}
