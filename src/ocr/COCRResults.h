#pragma once

#include <cstdint>

#include "ocr/IOCRResults.h"
#include "ocr/OwnedList.h"
#include "platform/Export.h"

namespace OrvandOCR {

// The results that engines fill or derive from. The text regions are in COCRResultsText.h.
class ORVAND_API COCRResults : public IOCRResults {
public:
    // The image is only borrowed.
    explicit COCRResults(OCRImageBase* image) : m_baseImage(image) {}

    OCRImageBase* GetBaseImage() const override { return m_baseImage; }
    unsigned GetRotationAngle() const override { return m_rotationAngle; }
    double GetSkewAngle() const override { return m_skewAngle; }
    unsigned GetRegionCount() const override { return m_regions.Count(); }
    IOCRResultsRegion* GetOCRRegion(unsigned index) const override { return m_regions.At(index, GetRegionCount()); }

    // Takes the region over.
    void AddRegion(IOCRResultsRegion* region) { m_regions.Append(region); }

protected:
    OCRImageBase* m_baseImage;
    double m_skewAngle = 0;
    uint32_t m_rotationAngle = 0;
    OwnedList<IOCRResultsRegion> m_regions;
};

// A rectangular picture with the compression that suits it. The derived class supplies the pixels.
class ORVAND_API COCRResultsImageRegion : public IOCRResultsImageRegion {
public:
    OCRRectangle& GetBounds() override { return m_bounds; }
    unsigned GetPointCount() const override { return 4; }
    OCRPoint GetPoint(unsigned index) const override;

    CPdfEncoderType GetEncoderType() const { return m_encoderType; }
    void SetEncoderType(CPdfEncoderType type) { m_encoderType = type; }
    int GetJpegQuality() const { return m_jpegQuality; }
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }

protected:
    COCRResultsImageRegion() = default;

    OCRRectangle m_bounds;
    CPdfEncoderType m_encoderType = PDF_ENCODER_DEFAULT;
    int32_t m_jpegQuality = 100;
};

// A line, an outline or a filled rectangle in one colour.
class ORVAND_API COCRResultsGraphicRegion : public IOCRResultsGraphicRegion {
public:
    COCRResultsGraphicRegion() = default;
    // What is less than two pixels across is a line in any case.
    COCRResultsGraphicRegion(int x, int y, int width, int height, OCRColor color, unsigned lineWidth, bool filled,
                             bool line);

    OCRRectangle& GetBounds() override { return m_bounds; }
    OCR_GRAPHIC_TYPE GetGraphicType() const override { return m_graphicType; }
    OCRColor GetColor() const override { return m_color; }
    unsigned GetLineWidth() const override { return m_lineWidth; }

    // Moves the bounds from one resolution to another. The line width stays.
    void Scale(int from, int to);

protected:
    OCRRectangle m_bounds;
    OCR_GRAPHIC_TYPE m_graphicType{};
    OCRColor m_color{};
    uint32_t m_lineWidth = 0;
};

// Widens the target to hold the source. A target whose four values are equal counts as empty.
ORVAND_API void UnionOCRRectangle(OCRRectangle& target, const OCRRectangle& source);

}  // namespace OrvandOCR
