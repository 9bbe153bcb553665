/*
 * Defines the classifier's rule table, constant-initialized before any start-up code runs.
 */
#include "glyphs/GlyphRule.h"

constinit const std::array<glyphs::GlyphRule, glyphs::kRuleCount> glyphs::kGlyphRules{};
