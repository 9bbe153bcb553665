#pragma once

#include "core/CGMProcess.h"

// Recognises an opaque mono page that is mostly black and turns it into dark on light, with its light margin gone. Any
// other opaque mono page is copied.
class CGMDetectWhiteOnBlack : public CGMProcess {
public:
    explicit CGMDetectWhiteOnBlack(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDetectWhiteOnBlack"; }

    bool IsWhiteOnBlack() const { return m_whiteOnBlack; }

private:
    bool m_whiteOnBlack = false;
};
