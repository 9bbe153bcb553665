#pragma once

#include "Page.h"

// The regions laid in order on a white page.
CxImage PaintPage(const Page& page);

// Text in green, images in red, vectors in blue and rectangles in orange.
void OutlineRegions(const Page& page, CxImage& canvas);
