#pragma once

#include "pixels/CGMLinesMonoNoiseFilter.h"

// The filter for very noisy pages. Before straightening edges it removes pairs of pixels and the ends of thin chains as
// well as lone pixels, and fills holes that are nearly closed.
class CGMHeavyMonoNoiseFilter : public CGMLinesMonoNoiseFilter {
public:
    explicit CGMHeavyMonoNoiseFilter(CGMBitmap* input) : CGMLinesMonoNoiseFilter(input) {}

    const wchar_t* GetName() const override { return L"CGMHeavyMonoNoiseFilter"; }

protected:
    void ProcessPixels() override;
};
