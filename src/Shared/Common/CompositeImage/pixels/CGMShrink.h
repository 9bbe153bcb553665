#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// What the shrinks of the three pixel layouts share: they halve a raster once or several times, each pixel being the
// mean of a cell of 2 by 2. An odd last row or column is dropped. Transparent pixels count as white, unless they are
// most of their cell.
class CGMShrink : public CGMProcess {
public:
    // Leaves the number of halvings to the step, which aims at about 75 dpi.
    static constexpr uint8_t kAutomatic = 0;

    void Process() override;

    // Both hold once the step has run.
    uint8_t GetHalvings() const { return m_halvings; }
    int GetFactor() const { return m_factor; }

protected:
    CGMShrink(CGMBitmap* input, uint8_t halvings, const wchar_t* label, uint8_t bytesPerPixel)
        : CGMProcess(input), m_label(label), m_bytesPerPixel(bytesPerPixel), m_halvings(halvings) {}

    // Gives a new raster of half the source's size its pixels, its kind and its transparency.
    virtual void Halve(const CGMBitmap& source, CGMBitmap& target) const = 0;

private:
    const wchar_t* m_label;
    uint8_t m_bytesPerPixel;
    uint8_t m_halvings;
    int m_factor = 0;
};
