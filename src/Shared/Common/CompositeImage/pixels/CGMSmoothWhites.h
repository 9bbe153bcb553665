#pragma once

#include <array>
#include <cstdint>

#include "core/CGMProcess.h"

// Makes nearly white pixels white and nearly black pixels black, so that the grain of paper and toner does not count as
// content. The threshold is how far each channel may be from its end of the range.
class CGMSmoothWhites : public CGMProcess {
public:
    explicit CGMSmoothWhites(CGMBitmap* input, uint8_t threshold = 12) : CGMProcess(input), m_threshold(threshold) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMSmoothWhites"; }

    // What the step makes of each level of a plain grey raster, for a caller that needs no smoothed copy.
    static std::array<uint8_t, 256> GrayLevels(uint8_t threshold);

private:
    uint8_t m_threshold;
};
