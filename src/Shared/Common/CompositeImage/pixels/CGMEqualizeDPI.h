#pragma once

#include <string_view>

#include "core/CGMProcess.h"

// Gives a grey or colour page one round resolution in both directions, doubling the rows or columns of a fax. It then
// compares the page with the common paper sizes: at a standard resolution to learn whether it is a whole sheet, at any
// other to find the standard resolution that would make it one.
class CGMEqualizeDPI : public CGMProcess {
public:
    explicit CGMEqualizeDPI(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMEqualizeDPI"; }

    // The input's x resolution as a percentage of its y resolution.
    double GetRatio() const { return m_ratio; }
    bool IsAdjusted() const { return m_result; }
    // The page came at a standard resolution and is a whole sheet.
    bool IsPaperMatched() const { return m_paperMatched; }
    // The paper that matched or that settled the resolution; empty when there is none.
    std::wstring_view GetPaperName() const { return m_paperName; }

private:
    void MatchPaper();

    double m_ratio = 0;
    bool m_paperMatched = false;
    std::wstring_view m_paperName;
};
