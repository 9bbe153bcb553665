#pragma once

#include "core/CGMProcess.h"
#include "pixels/PaperRules.h"

// Makes grey, yellowed or unevenly lit paper white in a grey raster, by dividing each pixel by the paper's light level
// there. The contrast step stretches only the levels between the darkest and the lightest bin of the histogram, and
// grey paper then stays grey: the fixed thresholds read it as ink, and text is taken for a picture. Only a working copy
// should be levelled, for finding text and angles; a page's own pixels stay as they were scanned. A raster that is
// white enough, too small, or no paper at all gets no output: it is best used as it is.
class CGMLevelPaper : public CGMProcess {
public:
    explicit CGMLevelPaper(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMLevelPaper"; }

    paper::PaperVerdict GetVerdict() const { return m_verdict; }
    const paper::PaperMeasures& GetMeasures() const { return m_measures; }
    bool IsLevelled() const { return m_verdict == paper::PaperVerdict::Level; }

private:
    paper::PaperVerdict m_verdict = paper::PaperVerdict::TooSmall;
    paper::PaperMeasures m_measures;
};
