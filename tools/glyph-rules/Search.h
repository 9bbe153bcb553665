#pragma once

#include <span>

#include "Ledger.h"
#include "Random.h"

namespace rules {

// What a sample has in common with its nearest neighbours among its kin, which are indices into the same group.
Pattern PatternAround(std::span<const Point> points, uint32_t seed, std::span<const uint32_t> kin, int holes,
                      Random& random);

// Drops a test, adds one or moves an interval, whichever raises the pattern's worth most, until nothing does.
Pattern Climb(Pattern pattern, int holes, const Role& role, const Ledger& ledger);

}  // namespace rules
