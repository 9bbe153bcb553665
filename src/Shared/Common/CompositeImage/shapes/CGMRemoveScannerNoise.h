#pragma once

#include "core/CGMProcess.h"

// Finds what a scanner leaves around a page: the frame of its lid, dark borders, the shadows of edges and staples. It
// judges the connected shapes of a reduced copy by how they lie towards the edges. The output is a mask for
// CGMBitmap::ApplyMask, 0 on noise and 1 elsewhere; without noise there is none, and the result is false.
class CGMRemoveScannerNoise : public CGMProcessOCR {
public:
    struct Options {
        bool isSheet = false;      // a whole sheet of a standard size, whose margins are wider
        bool removeBlobs = false;  // large solid shapes inside the page are noise too
    };

    // The working mono is the input. What the colour mask marks as coloured is never noise.
    CGMRemoveScannerNoise(BitmapPtr& workingMono, BitmapPtr& colorMask, const Options& options)
        : CGMProcessOCR(workingMono.get(), workingMono, colorMask), m_options(options) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMRemoveScannerNoise"; }

private:
    Options m_options;
};
