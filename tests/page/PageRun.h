#pragma once

#include <memory>
#include <string>

#include "orvandocr.h"
#include "support/DrawnPage.h"

// Sends images through the segmentation, and looks at the outcome as a host would.
namespace support {

inline constexpr DWORD kOcrRoad = OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE;

struct Request {
    DWORD flags = 0;
    ENUM_CXIMAGEPLUS_TYPES type = CXIMAGEPLUS_TYPE_COLORORBETTER;
    ENUM_CXIMAGEPLUS_SORTORDER order = CXIMAGEPLUS_ORDER_IVT;
    CDetectorOSDEngine* detector = nullptr;
};

// Both fail the test when the library says false. Processing leaves every component pinned.
std::unique_ptr<OrvandCGMImage> Initialized(CxImage image, const Request& request = {});
std::unique_ptr<OrvandCGMImage> Processed(CxImage image, const Request& request = {});

// A letter for each component: T text, V vector, I anything else.
std::string Kinds(const OrvandCGMImage& page);

// The components laid on a white colour raster of the final size. Text only darkens.
BitmapPtr Recomposed(const OrvandCGMImage& page);

// The share, from 0 to 1, of the pixels that are dark in `before` and still dark in `after`; and the same for white.
double InkKept(const CGMBitmap& before, const CGMBitmap& after);
double PaperKept(const CGMBitmap& before, const CGMBitmap& after);

// Five by four inches: prose beside a picture, over a ruled table.
DrawnPage MixedPage(unsigned dpi = 200);
// The same without the rules, which the OCR road draws anew and only to within a point or two.
DrawnPage UnruledMixedPage(unsigned dpi = 200);
// The same size, all prose.
DrawnPage ProsePage(unsigned dpi = 200);

}  // namespace support
