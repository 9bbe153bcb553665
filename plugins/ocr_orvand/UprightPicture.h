#pragma once

#include <cstdint>
#include <vector>

#include "orvandocr.h"

namespace ocr_orvand {

// An image as Tesseract reads it best: grey, top line first, dark upright text on light paper, and a margin all round.
// It also leads positions back to the image that it was made from.
class UprightPicture {
public:
    // Whether the image has pixels in a layout of known colours, and a size that Tesseract takes.
    static bool CanShow(const OrvandOCR::OCRImageBase* image);

    // The image is turned clockwise by the multiple of 90 degrees that is nearest to `degrees`.
    UprightPicture(const OrvandOCR::OCRImageBase& image, int degrees, bool inverse);

    const uint8_t* Pixels() const { return m_pixels.data(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    unsigned Dpi() const { return m_dpi; }
    int Degrees() const { return 90 * m_quarterTurns; }
    bool IsInverse() const { return m_inverse; }

    // The nearest pixel of the image, counted from its top left corner as seen.
    OrvandOCR::OCRPoint ToImage(int x, int y) const;

private:
    int m_imageWidth;
    int m_imageHeight;
    int m_quarterTurns;
    bool m_inverse;
    unsigned m_dpi;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

}  // namespace ocr_orvand
