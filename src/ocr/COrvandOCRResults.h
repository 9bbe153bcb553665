#pragma once

// The results that the library makes for a component that is not recognised. All of them borrow their image, which must
// not be null.

#include "ocr/COCRResults.h"
#include "platform/Export.h"

class ORVAND_API COrvandOCRResultsImageRegion : public OrvandOCR::COCRResultsImageRegion {
public:
    COrvandOCRResultsImageRegion(OrvandOCR::OCRImageBase* image, CPdfEncoderType encoder, int quality);

    OrvandOCR::OCRImageBase* GetImage() const override { return m_image; }

private:
    OrvandOCR::OCRImageBase* m_image;
};

// A filled rectangle, or a line as wide as the image's shorter side, in the colour of the image's first pixel.
class ORVAND_API COrvandOCRResultsGraphicRegion : public OrvandOCR::COCRResultsGraphicRegion {
public:
    COrvandOCRResultsGraphicRegion(const OrvandOCR::OCRImageBase* image, bool isRectangle);
};

class ORVAND_API COrvandOCRResults : public OrvandOCR::COCRResults {
public:
    // Without regions.
    explicit COrvandOCRResults(OrvandOCR::OCRImageBase* image) : COCRResults(image) {}
    // With one region over the whole image: a graphic when either flag is set, otherwise a picture.
    COrvandOCRResults(OrvandOCR::OCRImageBase* image, bool isVector, bool isRectangle, CPdfEncoderType encoder,
                      int quality);
};
