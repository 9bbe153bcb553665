#pragma once

#include "core/CGMProcess.h"

// Two quick verdicts on the size of a block, which spare the classifier a closer look at specks.
class CGMTrivialBlockCheck : public CGMProcess {
public:
    explicit CGMTrivialBlockCheck(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMTrivialBlockCheck"; }

    // Under 1/256 of a square inch.
    bool IsTooSmall() const { return m_tooSmall; }
    // Under 1/32 of an inch both ways.
    bool IsTooNarrow() const { return m_tooNarrow; }

private:
    bool m_tooSmall = false;
    bool m_tooNarrow = false;
};
