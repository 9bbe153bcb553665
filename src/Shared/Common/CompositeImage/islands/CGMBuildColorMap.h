#pragma once

#include <cstdint>

#include "core/CGMProcess.h"
#include "islands/CGMRectangle.h"

// Finds, inside one rectangle of an island map, the dark ink that stands free of the islands. The output is the map of
// that rectangle alone, in which the background around everything is islands::kOutside and whatever lies open to it on
// the right is islands::kMovable.
class CGMBuildColorMap : public CGMProcess {
public:
    // The rectangle is in pixels of the page, `scale` of which make one pixel of the island map. It receives the flag
    // kRectangleHasMovable when there is such ink.
    CGMBuildColorMap(CGMBitmap* islandMap, CGMRegionExtents& rectangle, uint32_t scale)
        : CGMProcess(islandMap), m_rectangle(rectangle), m_scale(scale) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMBuildColorMap"; }

private:
    CGMRegionExtents& m_rectangle;
    uint32_t m_scale;
};
