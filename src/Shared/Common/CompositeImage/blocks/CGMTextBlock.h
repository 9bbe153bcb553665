#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMExtents.h"

class CGMBitmap;
struct OSDResults;

namespace blocks {
class PageGlyphs;
}

// One block of the tree that CGMCreateBlocks cuts, in the pixels of its map. A block owns the blocks cut from it.
struct CGMTextBlock {
    CGMExtents extents;
    int32_t level = 0;     // 1 for the blocks cut from the whole page
    int32_t sequence = 0;  // in order of creation
    int32_t next = 0;      // the sequence number of the next block of the same parent; 0 for the last
    bool colorBlock = false;
    bool lineOfWords = false;  // left whole, because cutting it into columns only parted its words
    int32_t textAngle = 0;     // 0, 90 or -90 degrees
    uint32_t scripts = 0;      // ScriptBits
    std::vector<CGMTextBlock> children;
    const CGMTextBlock* parent = nullptr;  // only while cutting

    // Sets the text angle and the scripts from the glyphs inside the block. Both pointers may be null.
    void SetOrientation(const blocks::PageGlyphs* glyphs, const CGMExtents& pageExtents, const OSDResults* osd);

    // Marks a block that lies mostly on colour, and inks that colour into the map so that no cut goes through it.
    void MarkColour(const CGMBitmap& colorMask, CGMBitmap& map);
    bool HasColourAncestor() const;
};
