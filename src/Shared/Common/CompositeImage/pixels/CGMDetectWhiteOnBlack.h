#pragma once

#include "core/CGMProcess.h"

// Recognises an opaque mono page that is mostly black and turns it into dark on light, with its light margin gone. Any
// other opaque mono page is copied, unless the caller keeps the input for it: the step then makes no output.
class CGMDetectWhiteOnBlack : public CGMProcess {
public:
    explicit CGMDetectWhiteOnBlack(CGMBitmap* input, bool keepDarkOnLight = false)
        : CGMProcess(input), m_keepDarkOnLight(keepDarkOnLight) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDetectWhiteOnBlack"; }

    bool IsWhiteOnBlack() const { return m_whiteOnBlack; }

private:
    bool m_keepDarkOnLight;
    bool m_whiteOnBlack = false;
};
