#pragma once

#include "core/CGMProcess.h"

// Tells whether a page is not worth segmenting: under three quarters of an inch on a side, or with two resolutions that
// can't be made equal.
class CGMCheckForTrivial : public CGMProcess {
public:
    explicit CGMCheckForTrivial(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMCheckForTrivial"; }

    bool IsTrivial() const { return m_trivial; }

private:
    bool m_trivial = false;
};
