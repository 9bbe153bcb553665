#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMProcess.h"
#include "islands/CGMRectangle.h"

// Covers the islands of an island map (IslandMap.h) with a few rectangles. Each island that is large and compact gets
// its box; boxes that overlap are merged, and then neighbours with next to nothing between them. The output is the map
// with the islands grown over the dark ink that they touch, and with the outline of every rectangle that isn't mixed.
class CGMRectangularizeMap : public CGMProcess {
public:
    // An island's box must be larger than `minArea` map pixels.
    explicit CGMRectangularizeMap(CGMBitmap* islandMap, int32_t minArea = 4)
        : CGMProcess(islandMap), m_minArea(minArea) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMRectangularizeMap"; }

    const std::vector<CGMRectangle>& GetRectangles() const { return m_rectangles; }

private:
    void BuildRectangles();
    void DrawBorders();

    std::vector<CGMRectangle> m_rectangles;
    int32_t m_minArea;
};
