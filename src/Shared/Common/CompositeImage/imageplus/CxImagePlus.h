#pragma once

#include <cstddef>
#include <cstdint>

#include "imageplus/CWalkBuffer.h"
#include "imageplus/GrayScaleHistogram.h"
#include "pictrix/CxImage.h"
#include "platform/Export.h"

namespace imageplus {
struct Box;
}

// A pixel that CxImagePlus::WalkShape has looked at.
struct PixelWalker {
    uint32_t x = 0;
    uint32_t y = 0;
    uint8_t value = 0;
    uint8_t visited = 0;
};

// Hosts hand in arrays of these records.
static_assert(sizeof(PixelWalker) == 12);
static_assert(offsetof(PixelWalker, value) == 8 && offsetof(PixelWalker, visited) == 9);

// A CxImage with the operations that a host needs to split a page into layers by itself: island maps (see
// IslandMap.h), shrinking, grey reductions, cleaning, and the extraction of pictures and text. The segmentation
// pipeline has steps of its own and doesn't use this class.
//
// An operation does nothing, or returns false, when an image has the wrong depth or size or a map lacks its frame.
// Rectangles are clipped. Colours given as a DWORD have red in the low byte.
class ORVAND_API CxImagePlus : public CxImage {
public:
    CxImagePlus() = default;
    CxImagePlus(const CxImagePlus&) = default;
    CxImagePlus(DWORD width, DWORD height, DWORD bpp, DWORD type) : CxImage(width, height, bpp, type) {}
    // A blank image with the source's resolution, and its width or height where 0 is given. 2, 4, 16 or 256 colours
    // make a grey palette (for 2, white first); any other number makes 24 bits.
    CxImagePlus(const CxImagePlus& source, DWORD colors, DWORD width, DWORD height);
    CxImagePlus& operator=(const CxImagePlus&) = default;
    CxImagePlus& operator=(const CxImage& source);
    ~CxImagePlus() override;

    // Island maps. This image is the map.

    // Labels the ink of a grey image as text or area.
    void BuildGrayIslands(const CxImagePlus& source);
    void DilateIslands();
    // Adds to each island the dark pixels that hang on to it. A map of little else becomes one island.
    void SolidifyIslands(CWalkBuffer* buffer);
    // Islands of about the size of letters and words become text, all others area.
    void SplitIslands(CWalkBuffer* buffer);
    void EnhanceIslandMap();
    // Clears the 8-connected islands of fewer than `limit` pixels, whatever the radius.
    void RemoveSmallIslands(DWORD radius, DWORD limit);
    // Counts the connected pixels of `value` from (x, y) until the count reaches `limit`, and appends every pixel that
    // it looks at to `list`, which needs room for 9 x limit more records, and for one at least.
    void WalkShape(DWORD x, DWORD y, DWORD* count, DWORD limit, uint8_t value, PixelWalker* list,
                   DWORD* listCount) const;

    // Shrinking. `out` may be this image. An image one pixel wide or high can't be halved.

    // Halves once, and again for each further power of two in `factor`.
    void Shrink2x(CxImagePlus& out, uint8_t factor);
    void ColorShrink2x(CxImagePlus& out);
    void GrayShrink2x(CxImagePlus& out);
    // Averages the values of an 8-bit image, whatever its palette; in place when `out` is null.
    bool QIShrink(DWORD newWidth, DWORD newHeight, CxImage* out = nullptr);

    // Tones. The caller makes the destination, in the size of the source.

    void GrayFrom(const CxImagePlus& source);
    // Levels below the threshold become 1.
    void Convert8bppGrayTo1bppGray(CxImagePlus& out, uint8_t threshold) const;
    // `levels` is 4, 8 or 16. In an image with a transparent index, value 0 is the transparent one.
    void Convert8bppGrayTo4bppGray(CxImagePlus& out, uint8_t levels) const;
    void Convert8bppGrayToLessShades(uint8_t levels);
    // Stretches the contrast of an 8-bit image between the extremes of an analysed histogram.
    void Threshold(const GrayScaleHistogram& histogram);
    // Makes 24-bit pixels grey whose channels differ by less than `spread`.
    void SmoothGrays(uint8_t spread);
    void GrayGaussianSmooth();

    // Cleaning, cropping and filling.

    // Clears a nearly white strip of up to a quarter inch along each edge: to `fill`, or to white at 24 bits.
    void RemoveScanBoundaryNoise(uint8_t fill);
    // Whitens light pixels that have no dark neighbour and at most one light one.
    void SmoothWhitePaperNoise(uint8_t whiteIndex, uint8_t threshold);
    // 0 for a pixel with a dark neighbour, else 1 + the number of its light neighbours that aren't white. `bits` are
    // rows of this image's shape, or null for its own.
    int32_t IsWhiteNoiseIndex(DWORD x, DWORD y, uint8_t threshold, uint8_t whiteIndex,
                              const uint8_t* bits = nullptr) const;
    // The offset then tells where the content was. The threshold matters only with a white index of 255.
    void CropWhiteSpace(uint8_t whiteIndex, uint8_t threshold);
    void FillImage(DWORD color);
    void FillRectangleIndex(DWORD x, DWORD y, DWORD width, DWORD height, uint8_t index);
    void FillRectangleRGB(DWORD x, DWORD y, DWORD width, DWORD height, DWORD color);

    // Layers. The caller makes this image in the source's size: 24 bits for the colour layer, 8-bit grey for the
    // others. It ends up cropped to its content; false means that there is no such layer.

    // From a 24-bit source and the colour map of that source shrunk to a quarter.
    bool ExtractColorLayerAsColor(const CxImagePlus& source, const CxImagePlus& map);
    bool ExtractColorTextLayerAsGray(const CxImagePlus& source, const CxImagePlus& map);
    // From a grey source and the map that BuildGrayIslands makes of it.
    bool ExtractGrayAreaLayerAsGray(const CxImagePlus& source, const CxImagePlus& map);
    bool ExtractGrayTextLayerAsGray(const CxImagePlus& source, const CxImagePlus& map);

    // Tests.

    // Whether a 24-bit image has colour worth keeping; `map` becomes its colour map. An image too small to judge
    // counts as colour and gets no map.
    bool IsColor(CxImagePlus& map);
    // Whether a 24-bit image has grey areas besides ink and paper; `histogram` becomes that of the image.
    bool IsGray(GrayScaleHistogram& histogram) const;
    // `linear` tells that the palette is the ramp of 256 levels, give or take one.
    bool IsGrayPalette(bool& linear) const;
    bool IsGrayPalette() const;
    bool IsDeviceRGB() const { return GetBpp() == 24 && !IsTransparent(); }
    bool IsMask() const { return IsTransparent(); }
    // At least three quarters of an inch each way.
    bool IsAppropriate() const;
    // The transparent index, or channel 0 (red), 1 (green) or 2 (blue) of the transparent colour.
    DWORD GetColorKeyMaskMin(DWORD channel) const;
    DWORD GetColorKeyMaskMax(DWORD channel) const { return GetColorKeyMaskMin(channel); }

private:
    void ClearMap(uint8_t lastLabel);
    void FillMap(uint8_t label);
    void CropTo(const imageplus::Box& box);
    void HalveWhenFine();
    void FinishTextLayer(const CxImage& source);
};
