#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/CGMExtents.h"

namespace glyphs {

// The votes that count, by the angle at which they say that the page lies.
struct VoteCount {
    int32_t upright = 0;
    int32_t turned90 = 0;
    int32_t upsideDown = 0;
    int32_t turned270 = 0;
    int32_t holedUpright = 0;  // voters with a hole, however small they are
    int32_t holedUpsideDown = 0;
    double meanSize = 0;   // the voters' height as they read, in pixels
    int32_t examined = 0;  // shapes that were asked, whether they voted or not
    CGMExtents spread;     // the box around those

    int32_t Total() const { return upright + turned90 + upsideDown + turned270; }
};

// Collects the votes of a page's shapes.
class Ballot {
public:
    // The orientation masks of the shape's copies turned by 0, 90, 180 and 270 degrees.
    using Masks = std::array<int, 4>;

    void Add(const CGMExtents& box, const Masks& masks, bool holed);
    // Leaves out the voters of less than half the mean size.
    VoteCount Count() const;

private:
    std::array<std::vector<int32_t>, 4> m_sizes;  // by the quarter turns that make the voter upright
    VoteCount m_count;
};

// 0, 90, 180 or -90 degrees; nothing without a clear majority.
std::optional<double> WinningAngle(const VoteCount& votes);

// Whether the votes give a turn found by other means any support: some glyphs read upright after it, no other turn,
// upright included, has more of them, and at least a twentieth of the examined shapes voted at all. A split vote on a
// picture or on clutter has almost no voters, and a guess from the lie of its ink must not turn it.
bool VotesBackTurn(const VoteCount& votes, double angle);

bool IsWorthDeskewing(const VoteCount& votes, double angle, unsigned xDpi, unsigned yDpi);

}  // namespace glyphs
