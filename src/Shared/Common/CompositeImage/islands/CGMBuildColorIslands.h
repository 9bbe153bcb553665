#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Decides whether a colour raster really carries colour, and where. Its output is an island map (IslandMap.h) of
// background, dark ink and colour, without the specks of colour that scanning leaves along black edges. When enough
// colour remains, the islands also take in the dark ink that touches them.
//
// The verdict is known once the specks are gone, and often before, where vivid colour settles it; so a caller that
// reads nothing else is spared the rest, and gets no map.
class CGMBuildColorIslands : public CGMProcess {
public:
    static constexpr uint8_t kDefaultThreshold = 144;
    enum class Reads { Map, Verdict };

    // With `growIslands`, the islands of a coloured page grow by one pixel into the background.
    explicit CGMBuildColorIslands(CGMBitmap* input, bool growIslands = false, Reads reads = Reads::Map)
        : CGMProcess(input), m_growIslands(growIslands), m_mapWanted(reads == Reads::Map) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMBuildColorIslands"; }

    bool HasColor() const { return m_hasColor; }
    // A grey level at which to make the page mono: higher than the default where the ink is light.
    uint8_t GetThreshold() const { return m_threshold; }

private:
    void SolidifyIslands();

    bool m_growIslands;
    bool m_mapWanted;
    bool m_hasColor = false;
    uint8_t m_threshold = kDefaultThreshold;
};
