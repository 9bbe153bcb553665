#pragma once

#include <span>
#include <vector>

#include "core/CGMExtents.h"
#include "glyphs/CGMGlyphEntry.h"

class CGMBitmap;

namespace glyphs {

// The lines of text inside a picture. Recognised glyphs seed words, the shapes around them fill the words out, and
// words with clear space between them are chained into lines; lines too small to be worth reading are dropped. The
// lists are those of the whole page, at `yDpi`, and the boxes come back one pixel larger on every side.
std::vector<CGMExtents> FindPictureLines(std::span<const CGMGlyphEntry> uprightGlyphs,
                                         std::span<const CGMGlyphEntry> allShapes, const CGMBitmap& picture,
                                         unsigned yDpi);

}  // namespace glyphs
