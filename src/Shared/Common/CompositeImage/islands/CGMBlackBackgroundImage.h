#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMProcess.h"
#include "islands/CGMRectangle.h"

class CGMRectangularizeMap;

// Makes the background layer of a page: the page in grey, with the rectangles of its islands painted white. Where a
// rectangle also holds free-standing dark ink, such as text that runs round a picture, that ink moves into the layer.
// The input is changed: what was moved, and the paper around it, becomes transparent there (grey level 254, or the
// colour made of it), so that foregrounds cut out of it afterwards let the layer show through.
class CGMBlackBackgroundImage : public CGMProcess {
public:
    explicit CGMBlackBackgroundImage(CGMBitmap* input) : CGMProcess(input) {}

    // Before Process. The step has run, and keeps its output until this one has. `reference` is the shrunk page that
    // the island map was made from; null when it was made from the input itself.
    void SetRectangles(const CGMRectangularizeMap& rectangles, const CGMBitmap* reference = nullptr);

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMBlackBackgroundImage"; }

    // What is painted white, in pixels of the input. The foregrounds must cover exactly this.
    const std::vector<CGMRegionExtents>& GetRectangles() const { return m_rectangles; }
    // The input has transparent pixels. Declaring their colour is left to the caller.
    bool IsTransparencyUsed() const { return m_transparencyUsed; }

private:
    BitmapPtr MakeWhitenedLayer() const;
    bool MoveFreeInk(CGMRegionExtents& rectangle);

    std::vector<CGMRegionExtents> m_rectangles;
    CGMBitmap* m_islandMap = nullptr;  // lent
    uint32_t m_scale = 1;
    bool m_transparencyUsed = false;
};
