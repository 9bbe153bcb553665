#pragma once

#include "core/CGMProcess.h"

// Measures the skew of a page on its working mono and, on request, takes it out of the page, the mono and the colour
// mask by turning them about their corner. The output is then the levelled copy of the input, unless the caller lets
// the input itself be turned. A skew of five degrees or more is reported but left in, and a page that stays as it is
// gets no copy: the step then makes no output.
class OrvandCGMDeskew : public CGMProcessOCR {
public:
    struct Options {
        bool apply = false;
        bool noPadding = false;  // keeps the rasters' width, where they would get a tenth of an inch to turn in
        // With noPadding: the input is the caller's own copy and is turned where it is, so no output is made.
        bool turnInput = false;
    };

    OrvandCGMDeskew(CGMBitmap* input, BitmapPtr& workingMono, BitmapPtr& colorMask, const Options& options)
        : CGMProcessOCR(input, workingMono, colorMask), m_options(options) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"OrvandCGMDeskew"; }

    // Degrees, as CGMDeskew measures them.
    double GetAngle() const { return m_angle; }

private:
    bool PadRasters();

    Options m_options;
    double m_angle = 0;
};
