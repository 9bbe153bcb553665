#pragma once

#include <cstdint>

#include "glyphs/Silhouette.h"

namespace glyphs {

// The bits of the touch word. As everywhere, top is row 0, where an upright glyph has its foot. The rule table depends
// on the numbers; those that are missing are never set.
enum TouchBit {
    // Ink in a small triangle at the corner.
    kBottomLeftCorner = 0,
    kBottomRightCorner = 1,
    kTopRightCorner = 2,
    kTopLeftCorner = 3,
    // Ink in the very pixel of the corner.
    kBottomLeftPixel = 25,
    kTopLeftPixel = 29,
    kBottomRightPixel = 30,
    kTopRightPixel = 33,
    // Enough ink in a rectangle at the corner.
    kTopLeftFilled = 40,
    kBottomLeftFilled = 41,
    kTopRightFilled = 42,
    kBottomRightFilled = 43,
    // No ink in a wedge at the corner, as beside a slanted stem.
    kBottomLeftWedge = 20,
    kTopRightWedge = 21,

    // Ink on an edge, away from its ends, or just inside it.
    kLeftEdge = 4,
    kRightEdge = 5,
    kTopEdge = 6,
    kBottomEdge = 7,
    kInsideRightEdge = 26,
    kInsideLeftEdge = 56,
    // Ink at the very middle of an edge.
    kLeftMiddle = 36,
    kRightMiddle = 37,
    kTopMiddle = 38,
    kBottomMiddle = 39,
    // Ink on an edge, near one of its ends.
    kBottomEdgeAtLeft = 8,
    kInsideLeftEdgeAtBottom = 9,
    kRightEdgeAtBottom = 24,
    kLeftEdgeAtBottom = 44,
    kLeftEdgeAtTop = 45,
    kRightEdgeAtTop = 46,
    kBottomEdgeAtRight = 47,

    // Paper that reaches in from the left or the right: on the middle row, or on the top or the bottom side of it.
    kLeftBay = 16,
    kLeftBayAtTop = 27,
    kLeftBayAtBottom = 28,
    kRightBayBelowMiddle = 14,
    kRightBayAboveMiddle = 15,
    kDeepRightBayAboveMiddle = 49,
    kRightBay = 32,
    kDeepRightBay = 35,
    kRightBayAtBottom = 57,

    // Paper that reaches straight in from the bottom edge.
    kBottomNotch = 12,
    kDeepBottomNotch = 17,
    kDeepestBottomNotch = 34,
    kBottomNotchAtLeft = 22,
    kBottomNotchAtRight = 23,

    // Paper that reaches in from the top edge, and where it leads when it is followed to either side.
    kTopNotch = 13,
    kTopNotchLeadsLeft = 31,
    kTopNotchLeadsDeepLeft = 18,
    kTopNotchLeadsRight = 61,
    kTopNotchLeadsDeepRight = 19,
};

// The bits that can be set.
inline constexpr uint64_t kAllTouches = 0x2302fffffffff3ff;

// Probes the outline of a glyph at places that scale with its size, so that the word says little about the size itself.
uint64_t GetTouches(const Silhouette& glyph);

}  // namespace glyphs
