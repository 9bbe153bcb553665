#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Carries the outermost ink of every column and row out to the raster's border. An inverse area thus loses its light
// margin, which inverting would turn into a black frame.
class CGMDilateEdges : public CGMProcess {
public:
    // Level 1 also blackens a frame of about two points.
    explicit CGMDilateEdges(CGMBitmap* input, uint8_t level = 0) : CGMProcess(input), m_level(level) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDilateEdges"; }

private:
    uint8_t m_level;
};
