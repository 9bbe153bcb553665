#pragma once

#include <array>
#include <cstdint>

#include "core/CGMProcess.h"

struct CropOptions {
    // Whitens the rows and columns of a one-byte raster that hold next to nothing, before the box is measured.
    bool clearSparseLines = false;
    // Light tints don't count as ink.
    bool darkThreshold = false;
    // Finds the box and makes no output, for a caller that reads the box in the input itself.
    bool boxOnly = false;
    // With boxOnly, for a plain grey input: the box is measured as if each level had first been replaced by its entry.
    const std::array<uint8_t, 256>* grayLevels = nullptr;
};

// Cuts a raster down to the box around its ink, and moves its offset to match. A raster without ink leaves a corner of
// at most 8 by 8 pixels. The output has the input's x resolution in both directions.
class CGMCropWhite : public CGMProcess {
public:
    explicit CGMCropWhite(CGMBitmap* input, CropOptions options = {}) : CGMProcess(input), m_options(options) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMCropWhite"; }

    bool IsAllWhite() const { return m_allWhite; }
    // In the input's pixels.
    const CGMExtents& GetBox() const { return m_box; }

private:
    CropOptions m_options;
    bool m_allWhite = false;
    CGMExtents m_box;
};
