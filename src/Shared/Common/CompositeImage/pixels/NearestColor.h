#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Color.h"

namespace pixels {

// Finds the palette entry nearest to a colour, the first of equals, without trying them all. Colour space is cut into
// small cubes; the first time that a cube is asked about, it lists the few entries that can be nearest to any colour in
// it. Pages have far fewer distinct colours than pixels, so the latest answers are remembered as well.
class NearestColor {
public:
    struct Match {
        uint8_t index = 0;
        int32_t squaredDistance = 0;
    };

    // The palette has at most 256 entries. Where it offers none, every answer is index 0.
    explicit NearestColor(std::span<const tagRGBQUAD> palette, std::optional<uint8_t> excluded = {});

    Match Find(tagRGBQUAD color);
    // The same, without remembering the answer: for colours that are asked about once.
    Match FindOnce(tagRGBQUAD color) { return Search(color); }

private:
    struct Entry {
        tagRGBQUAD color;
        uint8_t index;
    };

    // A range of m_candidates; empty until the cube has been listed.
    struct Cube {
        uint32_t begin : 23;
        uint32_t count : 9;
    };

    // An answer given before, in a slot chosen by a hash of the colour.
    struct Remembered {
        uint32_t rgb = UINT32_MAX;  // no colour; a colour has 24 bits
        Match match;
    };

    // The least and the greatest squared distance of an entry from the values of a cube, along one axis.
    struct AxisReach {
        int32_t least;
        int32_t greatest;
    };

    Match Search(tagRGBQUAD color);
    // Along each axis and for each position of the cubes on it, how near and how far every entry can lie: worked out
    // at the first listing, so that every listing only adds three of them up for each entry.
    void MeasureReaches();
    Cube ListCandidates(tagRGBQUAD color);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_candidates;
    std::vector<Cube> m_cubes;
    std::vector<Remembered> m_remembered;
    std::vector<AxisReach> m_reaches;  // by axis (blue, green, red), then position, then entry
};

}  // namespace pixels
