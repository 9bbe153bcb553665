#pragma once

#include "core/CGMProcess.h"

// Measures the tilt of the text lines of a mono page, and leaves the page as it is. The ink counts of the rows change
// most sharply under the shear that lays the lines level; a sweep over whole degrees finds that shear roughly, and a
// bisection refines it.
class CGMDeskew : public CGMProcess {
public:
    explicit CGMDeskew(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDeskew"; }

    // Degrees, positive when the lines fall to the right as the page is seen. 0 when there is no skew worth removing,
    // or none within reach.
    double GetSkewAngle() const { return m_skewAngle; }

private:
    // All in degrees. False when a working copy can't be made.
    bool FindSkewSweepAndSearchScore(double range, double step, double precision);

    double m_skewAngle = 0;
};
