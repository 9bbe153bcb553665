#pragma once

#include "core/CGMProcess.h"
#include "core/Color.h"

// Cleans the margins of a mono, grey or colour page. On each side it tries ever narrower strips and paints over the
// first that is almost wholly light, so that specks and the shadow of the sheet's edge go while text that reaches into
// the margin stays.
class CGMRemoveBoundaryNoise : public CGMProcess {
public:
    // `isSheet` says that the page is a whole sheet of a known paper size. `skewAngle` is the tilt, in degrees, that
    // has been taken out of it. A caller that keeps no other use for the page as it was can have it cleaned in place;
    // the step then makes no output.
    CGMRemoveBoundaryNoise(CGMBitmap* input, tagRGBQUAD background, bool isSheet, double skewAngle = 0,
                           bool inPlace = false)
        : CGMProcess(input), m_background(background), m_isSheet(isSheet), m_skewAngle(skewAngle), m_inPlace(inPlace) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMRemoveBoundaryNoise"; }

private:
    tagRGBQUAD m_background;
    bool m_isSheet;
    double m_skewAngle;
    bool m_inPlace;
};
