#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Tries to express a colour raster in a palette of 256 colours, or of 16 on request. It starts from an even grid of
// colours and, judging by a sample of the pixels, keeps putting unused entries around those that fit worst. The
// output's pixels mean something only when the raster turns out to have few colours.
class CGMColorReductionto256 : public CGMProcess {
public:
    explicit CGMColorReductionto256(CGMBitmap* input, bool wantSixteen = false)
        : CGMProcess(input), m_wantSixteen(wantSixteen) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMColorReductionto256"; }

    bool HasFewColors() const { return m_fewColors; }
    // Few colours, of which only a handful matter.
    bool HasSixteenColors() const { return m_sixteenColors; }
    bool HasSmallError() const { return m_smallError; }
    // The rest describes the last mapping: of every pixel when the colours are few, else of the sample. The error is a
    // squared distance.
    uint32_t GetMeanError() const { return m_meanError; }
    // Pixels that are neither white nor transparent.
    uint32_t GetCounted() const { return m_counted; }

private:
    bool m_wantSixteen;
    bool m_fewColors = false;
    bool m_sixteenColors = false;
    bool m_smallError = false;
    uint32_t m_meanError = 0;
    uint32_t m_counted = 0;
};
