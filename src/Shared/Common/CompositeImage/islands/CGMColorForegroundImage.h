#pragma once

#include "core/CGMProcess.h"

// Cuts one rectangle out of a colour page that CGMBlackBackgroundImage has marked, as a component that knows its place
// on the page and its transparency. The rectangle is clipped; when nothing is left of it the step fails.
class CGMColorForegroundImage : public CGMProcess {
public:
    CGMColorForegroundImage(CGMBitmap* input, const CGMExtents& rectangle)
        : CGMProcess(input), m_rectangle(rectangle) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMColorForegroundImage"; }

private:
    CGMExtents m_rectangle;
};
