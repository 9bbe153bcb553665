#pragma once

#include "core/CGMProcess.h"

// Makes the island map (IslandMap.h) of a grey or indexed raster, whose islands are the areas that are neither black
// nor white. Black first eats into the greys, which does away with the soft edges of type; what is left of them then
// grows back, and a little beyond.
class CGMBuildGrayIslands : public CGMProcess {
public:
    explicit CGMBuildGrayIslands(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMBuildGrayIslands"; }
};
