#pragma once

// All that a host needs. Link the CMake target `orvandocr`.

#include "core/CGMBitmap.h"
#include "core/CGMOCRBitmap.h"
#include "core/CGMSession.h"
#include "page/CDetectorOSDEngine.h"
#include "page/OrvandCGMImage.h"
#include "page/PageOptions.h"
#include "pictrix/CxImage.h"
#include "platform/Opal.h"
