#pragma once

// All that a host needs. Link the CMake target `orvandocr`.

#include "core/CGMBitmap.h"
#include "core/CGMOCRBitmap.h"
#include "core/CGMSession.h"
#include "ocr/COCRResults.h"
#include "ocr/COCRResultsText.h"
#include "ocr/COcrEnvelope.h"
#include "ocr/COrvandOCRResults.h"
#include "ocr/COrvandOcrEngine.h"
#include "ocr/OCRImage.h"
#include "ocr/OrvandOCR.h"
#include "page/CDetectorOSDEngine.h"
#include "page/OrvandCGMImage.h"
#include "page/PageOptions.h"
#include "pictrix/CxImage.h"
#include "platform/Opal.h"
