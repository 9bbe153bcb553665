#pragma once

#include <cstdint>

#include "pixels/CGMConvolveFilter.h"

// Thickens strokes by blackening the white pixels that have enough black neighbours: seven at level 1, down to three at
// level 5. Level 0 gives a copy.
class CGMDilateMono : public CGMConvolveFilter {
public:
    explicit CGMDilateMono(CGMBitmap* input, uint8_t level = 0)
        : CGMConvolveFilter(input, Reading::Rows), m_level(level) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDilateMono"; }

private:
    uint8_t m_level;
};
