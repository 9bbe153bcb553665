#pragma once

#include "core/OSDResults.h"
#include "platform/Export.h"

class CGMBitmap;

// The orientation-and-script detector that an engine plug-in may offer. Where it is confident, its answer goes before
// the library's own glyph votes.
class ORVAND_API CDetectorOSDEngine {
public:
    virtual ~CDetectorOSDEngine() = default;

    // The grey page is lent for the call. The result is made with `new` and becomes the caller's; null means no answer.
    virtual OSDResults* DetectOSD(CGMBitmap* grayPage, int pageNumber) = 0;
};
