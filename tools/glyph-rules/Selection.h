#pragma once

#include <vector>

#include "Ledger.h"

namespace rules {

struct ChosenRule {
    int holes = 0;
    int fixedNumber = 0;  // 0 for a rule that may stand anywhere in its group
    glyphs::GlyphRule rule;
    double worth = 0;  // what would be lost without it
};

// As many rules for each number of holes as the table has room for, in no particular order and without the recognised
// flags of any but the fixed ones. They are picked greedily from a pool of candidates that keeps growing; then a few at
// a time are taken out again and must win their places back.
std::vector<ChosenRule> SelectRules(Ledger& ledger);

}  // namespace rules
