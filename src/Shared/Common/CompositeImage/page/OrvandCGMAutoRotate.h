#pragma once

#include "core/CGMProcess.h"

// Turns a page upright, together with its working mono and its colour mask. The glyph vote decides, and where that is
// split, the alignment of the shapes, but only towards a turn that the glyphs favour as much as any other. The output
// is the turned copy of the input; a page that stays upright gets no copy, and the step then makes no output.
class OrvandCGMAutoRotate : public CGMProcessOCR {
public:
    OrvandCGMAutoRotate(CGMBitmap* input, BitmapPtr& workingMono, BitmapPtr& colorMask, bool allow180)
        : CGMProcessOCR(input, workingMono, colorMask), m_allow180(allow180) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"OrvandCGMAutoRotate"; }

    // 0, 90, 180 or -90 degrees: the rasters have been turned counter-clockwise by this much.
    double GetAngle() const { return m_angle; }
    double GetConfidence() const { return m_confidence; }
    bool IsDeskewWanted() const { return m_deskewWanted; }
    // The glyph vote was split, and the alignment of the shapes was asked.
    bool WasVoteSplit() const { return m_voteSplit; }

private:
    bool Decide();

    bool m_allow180;
    double m_angle = 0;
    double m_confidence = 0;
    bool m_deskewWanted = true;
    bool m_voteSplit = false;
};
