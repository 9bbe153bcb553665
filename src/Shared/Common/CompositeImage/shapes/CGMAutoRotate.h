#pragma once

#include <cstdint>

#include "core/CGMProcess.h"

// Guesses which way up a mono page lies without reading it. Neighbouring letters lie side by side in upright text and
// one above the other in turned text; they share their baseline more often than their upper edge, and lines are fuller
// where they begin.
class CGMAutoRotate : public CGMProcess {
public:
    explicit CGMAutoRotate(CGMBitmap* input) : CGMProcess(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMAutoRotate"; }

    // 0, 90, 180 or -90 degrees: FlipInPlace by the negated angle turns the page upright.
    double GetAngle() const { return m_angle; }
    // The pairs of neighbours along the direction of the text, and the share of them, from 0 to 1, that are ragged.
    int32_t GetPairs() const { return m_pairs; }
    double GetRatio() const { return m_ratio; }

private:
    double m_angle = 0;
    double m_ratio = 0;
    int32_t m_pairs = 0;
};
