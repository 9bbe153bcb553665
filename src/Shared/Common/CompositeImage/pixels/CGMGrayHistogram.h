#pragma once

#include <array>
#include <cstdint>

#include "core/CGMProcess.h"

// Counts the levels of a grey raster in sixteen bins. It leaves out a margin, where scanners cast shadows, and narrows
// that margin for as long as it finds only one tone inside.
class CGMGrayHistogram : public CGMProcess {
public:
    static constexpr int kLevelsPerBin = 16;
    using Bins = std::array<uint32_t, 256 / kLevelsPerBin>;

    // The margin is a quarter of an inch, or a sixteenth with `fineMargins`.
    explicit CGMGrayHistogram(CGMBitmap* input, bool fineMargins = false)
        : CGMProcess(input), m_fineMargins(fineMargins) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMGrayHistogram"; }

    const Bins& GetBins() const { return m_bins; }
    // The middles of the first and the last bin that hold pixels.
    uint8_t GetLowestLevel() const { return m_lowestLevel; }
    uint8_t GetHighestLevel() const { return m_highestLevel; }

private:
    bool m_fineMargins;
    Bins m_bins{};
    uint8_t m_lowestLevel = 0;
    uint8_t m_highestLevel = 0;
};
