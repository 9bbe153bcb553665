#pragma once

// The results of one image as a host reads them: a list of text, image and graphic regions, with lines, words and
// characters under the text. Every object owns its children, and an index that is not below the count gives null.
// Other modules rely on the order of the virtual operations.

#include <cstdint>

#include "core/OCRImageBase.h"
#include "platform/Export.h"

// The compression that suits an image region.
enum CPdfEncoderType : int32_t {
    PDF_ENCODER_DEFAULT = 0,  // no preference
    PDF_ENCODER_FLATE = 3,
    PDF_ENCODER_DCT = 7,
};

namespace OrvandOCR {

// In pixels of the results' image. The bounds of text include their right and bottom edge; those of the library's own
// image and graphic regions end at the image's width and height.
struct OCRRectangle {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;

    friend constexpr bool operator==(const OCRRectangle&, const OCRRectangle&) = default;
};

struct OCRPoint {
    uint32_t x = 0;
    uint32_t y = 0;

    friend constexpr bool operator==(const OCRPoint&, const OCRPoint&) = default;
};

enum OCR_REGION_TYPE : int32_t { OCR_REGION_TEXT = 1, OCR_REGION_IMAGE = 2, OCR_REGION_GRAPHIC = 3 };
enum OCR_GRAPHIC_TYPE : int32_t { OCR_GRAPHIC_OUTLINE = 1, OCR_GRAPHIC_FILLED = 2, OCR_GRAPHIC_LINE = 3 };

class ORVAND_API IOCRResultsTextChar {
public:
    virtual ~IOCRResultsTextChar() = default;
    virtual const OCRRectangle& GetBounds() const = 0;
    virtual const wchar_t* GetCharString() const = 0;
    virtual unsigned GetBaseLine() const = 0;
    virtual unsigned GetCharConfidence() const = 0;
    virtual const wchar_t* GetFontFamilyName() const = 0;
    virtual const wchar_t* GetFontName() const = 0;
    virtual unsigned GetFontSize() const = 0;
    virtual unsigned GetFontScale() const = 0;
    virtual uint32_t GetFontAttributes() const = 0;
    virtual OCRColor GetCharColor() const = 0;
    virtual OCRColor GetBackgroundColor() const = 0;
};

class ORVAND_API IOCRResultsTextWord {
public:
    virtual ~IOCRResultsTextWord() = default;
    virtual const OCRRectangle& GetBounds() const = 0;
    virtual unsigned GetCharCount() const = 0;
    virtual IOCRResultsTextChar* GetChar(unsigned index) const = 0;
    // Valid until the next call.
    virtual const wchar_t* GetCharString() = 0;
    virtual unsigned GetWordConfidence() const = 0;
    virtual unsigned GetBaseLine() const = 0;
    virtual bool IsRtlWord() const { return false; }
};

class ORVAND_API IOCRResultsTextLine {
public:
    virtual ~IOCRResultsTextLine() = default;
    virtual const OCRRectangle& GetBounds() const = 0;
    virtual unsigned GetWordCount() const = 0;
    virtual IOCRResultsTextWord* GetWord(unsigned index) const = 0;
    virtual unsigned GetBaseLine() const = 0;
};

class ORVAND_API IOCRResultsRegion {
public:
    virtual ~IOCRResultsRegion() = default;
    // Tells which of the three interfaces below the region has.
    virtual OCR_REGION_TYPE GetRegionType() const = 0;
    virtual OCRRectangle& GetBounds() = 0;
};

class ORVAND_API IOCRResultsTextRegion : public IOCRResultsRegion {
public:
    OCR_REGION_TYPE GetRegionType() const override { return OCR_REGION_TEXT; }
    virtual unsigned GetLineCount() const = 0;
    virtual IOCRResultsTextLine* GetLine(unsigned index) const = 0;
    // The clockwise turn, in degrees, after which the text stands upright.
    virtual int GetTextAngle() const = 0;
    // Light text on a dark ground.
    virtual bool IsInverse() const = 0;
};

class ORVAND_API IOCRResultsImageRegion : public IOCRResultsRegion {
public:
    OCR_REGION_TYPE GetRegionType() const override { return OCR_REGION_IMAGE; }
    // The corners of the region's outline.
    virtual unsigned GetPointCount() const = 0;
    virtual OCRPoint GetPoint(unsigned index) const = 0;
    virtual OCRImageBase* GetImage() const = 0;
};

class ORVAND_API IOCRResultsGraphicRegion : public IOCRResultsRegion {
public:
    OCR_REGION_TYPE GetRegionType() const override { return OCR_REGION_GRAPHIC; }
    virtual OCR_GRAPHIC_TYPE GetGraphicType() const = 0;
    virtual OCRColor GetColor() const = 0;
    virtual unsigned GetLineWidth() const = 0;
};

// Only the engine that made it may destroy it, through DestroyOCRResults.
class ORVAND_API IOCRResults {
public:
    virtual ~IOCRResults() = default;
    // Owned by the envelope. It may be null for a raster that was recognised directly.
    virtual OCRImageBase* GetBaseImage() const = 0;
    virtual unsigned GetRotationAngle() const = 0;
    virtual double GetSkewAngle() const = 0;
    virtual unsigned GetRegionCount() const = 0;
    virtual IOCRResultsRegion* GetOCRRegion(unsigned index) const = 0;
};

}  // namespace OrvandOCR
