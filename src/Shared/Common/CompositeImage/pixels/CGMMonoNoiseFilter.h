#pragma once

#include <cstdint>

#include "core/Units.h"
#include "pixels/CGMConvolveFilter.h"

// Removes lone black pixels and fills lone white ones. How many it removed tells how noisy the page is. A caller that
// has no more use for the raster as it was can have it filtered in place; the step then makes no output.
class CGMMonoNoiseFilter : public CGMConvolveFilter {
public:
    explicit CGMMonoNoiseFilter(CGMBitmap* input, bool inPlace = false)
        : CGMConvolveFilter(input, Reading::Rows), m_inPlace(inPlace) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMMonoNoiseFilter"; }

    uint32_t GetRemovedCount() const { return m_removedCount; }
    // The removed pixels as a percentage of all pixels.
    double GetNoiseShare() const { return Percent(m_removedCount, static_cast<double>(GetWidth()) * GetHeight()); }

protected:
    // For the filters that go on to straighten lines, which read the whole raster.
    CGMMonoNoiseFilter(CGMBitmap* input, Reading reading) : CGMConvolveFilter(input, reading), m_inPlace(false) {}

    // Writes every pixel of the output.
    virtual void ProcessPixels();
    virtual void ProcessLines() {}

    // Whitens the black pixels that have fewer than `keepFrom` black neighbours and blackens the white ones that have
    // at least `fillFrom`, in the first `columns` columns. The other columns are copied.
    void RemoveAndFill(uint8_t keepFrom, uint8_t fillFrom, int columns);

private:
    bool m_inPlace;
    uint32_t m_removedCount = 0;
};
