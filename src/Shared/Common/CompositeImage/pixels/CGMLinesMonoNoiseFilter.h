#pragma once

#include "pixels/CGMMonoNoiseFilter.h"

// After removing lone pixels, straightens the edges of strokes and rules: notches of one pixel are filled and bumps of
// one pixel shaved off.
class CGMLinesMonoNoiseFilter : public CGMMonoNoiseFilter {
public:
    explicit CGMLinesMonoNoiseFilter(CGMBitmap* input) : CGMMonoNoiseFilter(input, Reading::Whole) {}

    const wchar_t* GetName() const override { return L"CGMLinesMonoNoiseFilter"; }

protected:
    void ProcessLines() override;

private:
    void StraightenRows(int begin, int end);
};
