#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Thresholds a grey or indexed raster: levels from the threshold up are white. Transparent pixels stay transparent.
class CGMConvertToMono : public CGMProcess {
public:
    static constexpr uint8_t kDefaultThreshold = 144;

    explicit CGMConvertToMono(CGMBitmap* input, uint8_t threshold = kDefaultThreshold)
        : CGMProcess(input), m_threshold(threshold) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMConvertToMono"; }

private:
    uint8_t m_threshold;
};
