/*
 * Makes the results for parts of a page that are kept without text recognition. The results
 * constructor picks one region for the whole image, and that region's constructor sets the
 * inherited fields from the image's size and first pixel. The image is only borrowed, so it has to
 * outlive the results.
 */
#include "ocr/COrvandOCRResults.h"

#include <algorithm>

#include "core/Color.h"

using namespace OrvandOCR;

namespace {

// The first pixel of a packed byte sits in its high bits: a first byte of 0xB4 selects palette
// entry 1, 2 or 11 at one, two or four bits. An image without pixels, or of a type not listed
// here, gives black.
OCRColor FirstPixelColor(const OCRImageBase& image) {
    const unsigned char* data = image.GetData();
    if (!data || image.GetWidth() == 0 || image.GetHeight() == 0) return kBlack;

    const OCRColor* palette = image.GetPalette();
    switch (image.GetImageDataType()) {
        case OCR_IMAGE_INDEXED1: return palette ? palette[data[0] >> 7] : data[0] >> 7 ? kWhite : kBlack;
        case OCR_IMAGE_INDEXED2: return palette ? palette[data[0] >> 6] : kBlack;
        case OCR_IMAGE_INDEXED4: return palette ? palette[data[0] >> 4] : kBlack;
        case OCR_IMAGE_INDEXED8: return palette ? palette[data[0]] : GrayColor(data[0]);
        case OCR_IMAGE_RGB24: return Rgb(data[0], data[1], data[2]);
        case OCR_IMAGE_BGR24: return Rgb(data[2], data[1], data[0]);
        default: return kBlack;
    }
}

}  // namespace

COrvandOCRResultsImageRegion::COrvandOCRResultsImageRegion(OCRImageBase* image, CPdfEncoderType encoder, int quality)
    : m_image(image) {
    m_bounds = {0, 0, image->GetWidth(), image->GetHeight()};
    m_encoderType = encoder;
    m_jpegQuality = quality;
}

COrvandOCRResultsGraphicRegion::COrvandOCRResultsGraphicRegion(const OCRImageBase* image, bool isRectangle) {
    m_bounds = {0, 0, image->GetWidth(), image->GetHeight()};
    m_graphicType = isRectangle ? OCR_GRAPHIC_FILLED : OCR_GRAPHIC_LINE;
    // An image of 300 by 4 pixels gives a line of width 4, and so does one of 4 by 300.
    m_lineWidth = isRectangle ? 0 : std::min(image->GetWidth(), image->GetHeight());
    m_color = FirstPixelColor(*image);
}

COrvandOCRResults::COrvandOCRResults(OCRImageBase* image, bool isVector, bool isRectangle, CPdfEncoderType encoder,
                                     int quality)
    : COCRResults(image) {
    if (isVector || isRectangle)
        m_regions.push_back(std::make_unique<COrvandOCRResultsGraphicRegion>(image, isRectangle));
    else
        m_regions.push_back(std::make_unique<COrvandOCRResultsImageRegion>(image, encoder, quality));
}
