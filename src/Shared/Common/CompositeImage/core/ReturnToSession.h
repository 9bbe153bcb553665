#pragma once

#include "core/CGMBitmap.h"
#include "core/CGMSession.h"

namespace orvand {

// The deleter of whatever the session made. It stands apart from BitmapPtr.h, so that an exported class can own rasters
// without showing the library's makers to a host.
struct ReturnToSession {
    void operator()(const CGMBitmap* bitmap) const { bitmap->CGMInstance().DeleteCGMBitmap(bitmap); }
    void operator()(BYTEArray* array) const { CGMSession::Instance().DeleteBYTEArray(array); }
};

}  // namespace orvand
