#pragma once

#include <array>

#include "core/CGMProcess.h"
#include "pixels/CGMGrayHistogram.h"

// Stretches the levels of a grey raster over the whole range, unless its histogram says that they are better left
// alone. Detection mode prepares a page for recognising glyphs: it also darkens weak ink, or closes small breaks in
// thin strokes.
class CGMContrastAdjustGray : public CGMProcess {
public:
    // Whole percentages of the measured pixels in each eighth of the grey range, darkest first.
    using Shares = std::array<int, 8>;

    // The histogram is lent, and has been run on the same input.
    CGMContrastAdjustGray(CGMBitmap* input, const CGMGrayHistogram* histogram, bool detectionMode = false)
        : CGMProcess(input), m_histogram(histogram), m_detectionMode(detectionMode) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMContrastAdjustGray"; }

    const Shares& GetShares() const { return m_shares; }
    bool IsStretched() const { return m_stretched; }
    bool IsDarkened() const { return m_darkened; }
    bool IsFaintText() const { return m_faintText; }
    bool IsBlackAndWhiteOnly() const { return m_blackAndWhiteOnly; }

protected:
    virtual void FinishAdjustment(bool unused) { CGMProcess::Finish(unused); }

private:
    void Stretch(int whiteLimit);

    const CGMGrayHistogram* m_histogram;
    bool m_detectionMode;
    Shares m_shares{};
    bool m_stretched = false;
    bool m_darkened = false;
    bool m_faintText = false;
    bool m_blackAndWhiteOnly = false;
};
