#pragma once

#include <cstdint>

#include "core/CGMProcess.h"
#include "core/Color.h"

// Makes the lightness map of a colour raster and looks in it for one lightness that covers much of the raster. The
// colour found there is the dominant one, in which text or its ground can be repainted flat.
class CGMConvertToHSL : public CGMProcess {
public:
    explicit CGMConvertToHSL(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMConvertToHSL"; }

    bool IsFound() const { return m_found; }
    tagRGBQUAD GetDominantColor() const { return m_dominantColor; }
    // 0 unless a colour was found.
    uint8_t GetDominantLightness() const { return m_found ? static_cast<uint8_t>(m_dominantLevel) : 0; }
    // The commonest lightness that is neither nearly black nor nearly white; -1 when there is none.
    int GetDominantLevel() const { return m_dominantLevel; }
    // Percentages at that level: of the pixels that are neither nearly black nor nearly white, and of all pixels.
    double GetShareOfCounted() const { return m_shareOfCounted; }
    double GetShareOfAll() const { return m_shareOfAll; }

    // Repaints a colour raster of the input's size in white, black and the dominant colour. It goes by the output,
    // which must not have been taken.
    void PaintDominantColor(CGMBitmap* target) const;

private:
    void FindDominantColor();

    tagRGBQUAD m_dominantColor{};
    bool m_found = false;
    double m_shareOfCounted = 0;
    double m_shareOfAll = 0;
    int m_dominantLevel = -1;
};
