#pragma once

#include <ostream>
#include <vector>

#include "Selection.h"

namespace rules {

// Puts the rules in the order of the table and hands out the recognised flags.
std::vector<ChosenRule> Arrange(std::vector<ChosenRule> rules);

// Writes the source file of the table. Each row says which upright samples the rule is the first to match; a rule that
// matches none throws std::runtime_error.
void WriteTable(std::span<const ChosenRule> table, const Ledger& ledger, std::ostream& out);

}  // namespace rules
