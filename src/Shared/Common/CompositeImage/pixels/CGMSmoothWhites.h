#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Makes nearly white pixels white and nearly black pixels black, so that the grain of paper and toner does not count as
// content. The threshold is how far each channel may be from its end of the range.
class CGMSmoothWhites : public CGMProcess {
public:
    explicit CGMSmoothWhites(CGMBitmap* input, uint8_t threshold = 12) : CGMProcess(input), m_threshold(threshold) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMSmoothWhites"; }

private:
    uint8_t m_threshold;
};
