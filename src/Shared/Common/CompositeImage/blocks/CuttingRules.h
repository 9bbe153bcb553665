#pragma once

#include <cstddef>
#include <cstdint>

namespace blocks {

// What speaks for and against the text of a block being turned.
struct TurnEvidence {
    int32_t upright = 0;  // these four count inside the block
    int32_t turned90 = 0;
    int32_t turned270 = 0;
    int32_t shapes = 0;
    size_t turned90OnPage = 0;
    size_t turned270OnPage = 0;
    // The page's script has strokes that pass for turned letters, and no turned glyph of the block is a sure one.
    bool doubtful = false;
};

// 0, 90 or -90 degrees.
int32_t TextAngleOf(const TurnEvidence& evidence);

// The pieces into which a column cut has parted a block.
struct ColumnPieces {
    int32_t count = 0;  // pieces on either side of a drawn line count as one
    bool partedByLine = false;
    double heightPt = 0;
    double meanGapPt = 0;
    double maxGapPt = 0;
    double meanWidthPt = 0;
    double minWidthPt = 0;
    double maxWidthPt = 0;
    bool firstIsNarrowest = false;
};

// The pieces are the words of one line, not columns.
bool AreWordsOfOneLine(const ColumnPieces& pieces);

}  // namespace blocks
