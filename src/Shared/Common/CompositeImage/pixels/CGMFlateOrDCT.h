#pragma once

#include <cstdint>
#include <limits>

#include "core/CGMProcess.h"

// Chooses between lossless and DCT compression by trying them in memory. DCT is tried only on an opaque raster whose
// lossless size is above the limit. Sizes are in bytes, and 0 where an encoding failed or was not tried.
//
// A caller that compares the lossless size only with some bound passes it as `exactUpTo`: the lossless encoding then
// stops once it is past that bound and past whatever it must still be compared with (the limit, when the size could
// pass it, and the JPEG size, when DCT was tried). The size reported is then a lower bound above those. Which encoding
// is smaller and whether a size passes the bound stay what the full encoding gives.
class CGMFlateOrDCT : public CGMProcess {
public:
    explicit CGMFlateOrDCT(CGMBitmap* input, uint64_t sizeLimit = 0, uint8_t jpegQuality = 80,
                           uint64_t exactUpTo = std::numeric_limits<uint64_t>::max())
        : CGMProcess(input), m_sizeLimit(sizeLimit), m_exactUpTo(exactUpTo), m_jpegQuality(jpegQuality) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMFlateOrDCT"; }

    bool IsDCTSmaller() const { return m_jpegSize != 0 && m_jpegSize < m_losslessSize; }
    uint64_t GetLosslessSize() const { return m_losslessSize; }
    uint64_t GetJpegSize() const { return m_jpegSize; }

private:
    uint64_t m_sizeLimit;
    uint64_t m_exactUpTo;
    uint8_t m_jpegQuality;
    uint64_t m_losslessSize = 0;
    uint64_t m_jpegSize = 0;
};
