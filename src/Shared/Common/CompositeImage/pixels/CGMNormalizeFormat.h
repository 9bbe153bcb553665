#pragma once

#include "core/CGMProcess.h"

// Brings a page to one of the two working layouts: a byte of grey where the page has no colour, four bytes otherwise.
// Level 254 becomes white, which keeps it free to mark transparency; a page that is transparent already is refused.
class CGMNormalizeFormat : public CGMProcess {
public:
    explicit CGMNormalizeFormat(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMNormalizeFormat"; }
};
