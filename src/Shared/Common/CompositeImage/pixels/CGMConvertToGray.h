#pragma once

#include "core/CGMProcess.h"

struct GrayConversion {
    // Level 254 becomes white in an input that is grey already, too.
    bool whiten254 = true;
    // Vivid light colours come out darker, so that text in yellow or light green survives a threshold.
    bool darkenSaturated = false;
};

// Makes a grey raster of any other, by luma. Colours that come out at level 254 become white. Unlike the other steps it
// throws when its output can't be made.
class CGMConvertToGray : public CGMProcess {
public:
    explicit CGMConvertToGray(CGMBitmap* input, GrayConversion options = {}) : CGMProcess(input), m_options(options) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMConvertToGray"; }

private:
    GrayConversion m_options;
};
