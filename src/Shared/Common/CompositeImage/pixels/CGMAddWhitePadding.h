#pragma once

#include "core/CGMProcess.h"

// Adds white columns on the right, so that turning the page afterwards pushes nothing over its edge. The output has the
// input's x resolution in both directions.
class CGMAddWhitePadding : public CGMProcess {
public:
    CGMAddWhitePadding(CGMBitmap* input, unsigned paddingPixels) : CGMProcess(input), m_paddingPixels(paddingPixels) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMAddWhitePadding"; }

private:
    unsigned m_paddingPixels;
};
