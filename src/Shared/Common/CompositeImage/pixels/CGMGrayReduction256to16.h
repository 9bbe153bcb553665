#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/CGMProcess.h"
#include "core/Color.h"

// Works out how the levels of a grey raster merge down to 16, 8, 4 and 2, always joining the two closest, and what each
// depth costs. The output is a plain copy: the caller picks a depth and applies it. Depths are given in bits, 1 to 4.
// A caller that applies the depth to a raster of its own asks for no copy.
class CGMGrayReduction256to16 : public CGMProcess {
public:
    enum class Output { Copy, None };

    explicit CGMGrayReduction256to16(CGMBitmap* input, Output output = Output::Copy)
        : CGMProcess(input), m_makeCopy(output == Output::Copy) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMGrayReduction256to16"; }

    double GetError(int bits) const { return DepthOf(bits).error; }
    // The percentage of pixels at the commonest of the remaining levels.
    double GetDominantShare(int bits) const { return DepthOf(bits).dominantShare; }
    // Level 254 stands for transparent pixels, and merges with no other.
    bool IsTransparentMode() const { return m_transparentMode; }

    // Maps a grey raster in place: to the remaining levels or, when `indexed`, to the depth's palette.
    void ApplyReduction(CGMBitmap* target, uint8_t bits, bool indexed) const;

private:
    static constexpr int kMaxBits = 4;

    struct Depth {
        std::array<uint8_t, 256> levelOf{};
        std::vector<tagRGBQUAD> palette;
        double error = 0;
        double dominantShare = 0;
    };

    const Depth& DepthOf(int bits) const { return m_depths.at(bits - 1); }
    void FinishOneBitDepth();

    bool m_makeCopy;
    std::array<Depth, kMaxBits> m_depths;
    bool m_transparentMode = false;
};
