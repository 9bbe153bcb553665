#pragma once

#include <array>
#include <cstdint>

#include "glyphs/GlyphRule.h"
#include "glyphs/ScriptCensus.h"

// What the table must hold whatever the samples say: some fixed rows, and rules for certain characters.
namespace rules {

// What a rule answers, which decides what its matches are worth.
struct Role {
    char16_t character = 0;
    uint8_t mask = kReadsUpright;
    uint32_t scripts = glyphs::ScriptsOf(character);

    // A glyph that reads in several turns is kept out of the orientation pass.
    bool Votes() const { return mask == kReadsUpright; }
    friend bool operator==(const Role&, const Role&) = default;
};

struct CharacterPlan {
    char16_t character;
    int mostRules;
    int recognizedRules;                          // so many of them, at most, set the recognised flag
    std::array<uint8_t, 3> masks{kReadsUpright};  // each but 0 gets a rule
};

// clang-format off
inline constexpr auto kCharacterPlans = std::to_array<CharacterPlan>({
    {u'0', 2, 0, {5}}, {u'1', 3, 0}, {u'2', 4, 0}, {u'3', 1, 0}, {u'4', 2, 1}, {u'5', 1, 0, {5}}, {u'6', 1, 0, {5}},
    {u'7', 5, 1, {1, 5}}, {u'8', 3, 2, {5}}, {u'9', 4, 0, {1, 5}},
    {u'∞', 5, 0, {1, 5}},
    // Greek
    {u'Δ', 1, 0}, {u'β', 1, 0}, {u'δ', 2, 0}, {u'η', 4, 0}, {u'μ', 3, 0}, {u'π', 2, 0}, {u'ρ', 3, 0},
    // Hebrew
    {0x05D0, 4, 0, {1, 5, 7}}, {0x05D1, 4, 0}, {0x05D3, 4, 0, {1, 5}}, {0x05DC, 8, 0}, {0x05DD, 1, 0},
    {0x05DE, 3, 0, {1, 5}}, {0x05E1, 4, 0, {1, 5}}, {0x05E4, 2, 0, {5}}, {0x05E9, 4, 0, {1, 13}}, {0x05EA, 2, 0},
    // Arabic
    {0x062D, 2, 0}, {0x0635, 3, 0}, {0x0637, 1, 0}, {0x0648, 6, 0, {1, 5}}, {0x066E, 1, 0}, {0x066F, 3, 0},
    {0x06AB, 1, 0},
    // Kana
    {u'す', 3, 3}, {u'て', 1, 1}, {u'と', 1, 1}, {u'の', 3, 3}, {u'る', 3, 3}, {u'れ', 2, 2}, {u'を', 3, 3},
    // Ideographs
    {u'不', 2, 1}, {u'与', 1, 1}, {u'个', 2, 2}, {u'中', 4, 2}, {u'之', 2, 2}, {u'也', 1, 1}, {u'了', 1, 0},
    {u'事', 3, 3, {1, 5}}, {u'于', 1, 1}, {u'人', 3, 3, {5}}, {u'動', 4, 4}, {u'及', 3, 3}, {u'大', 1, 1},
    {u'子', 2, 2}, {u'定', 2, 2}, {u'年', 3, 3}, {u'日', 2, 2, {1, 5}}, {u'月', 2, 2}, {u'有', 1, 1}, {u'本', 3, 3},
    {u'業', 1, 1}, {u'生', 1, 1}, {u'用', 3, 3}, {u'者', 3, 3}, {u'自', 3, 3}, {u'與', 3, 3}, {u'要', 3, 3, {1, 5}},
    {u'面', 2, 2},
    // Hangul
    {u'구', 1, 1}, {u'그', 1, 1}, {u'대', 3, 3, {1, 9}}, {u'도', 1, 1}, {u'되', 2, 2, {1, 3}}, {u'로', 2, 2},
    {u'어', 2, 2}, {u'여', 1, 0}, {u'요', 2, 2}, {u'지', 1, 1},
});
// clang-format on

// How many of the rules without a character set the recognised flag, by the number of holes.
inline constexpr std::array<int, glyphs::kMaxHoles + 1> kRecognizedWithoutCharacter{45, 27, 11};

struct FixedRule {
    int number;
    int holes;
    glyphs::GlyphRule rule;
};

inline constexpr StrokeFeature kAny = kNoFeature;

// clang-format off
inline constexpr auto kFixedRules = std::to_array<FixedRule>({
    {1, 0, {0x2002efff79fbf1ff, 0x20008ac0592981c3, {1, 1, kAny, kAny, kAny, kAny},
            {1.31967, 1.818}, {0.17721, 0.39491}, 5.7024, {}, false, 1, u'7', true}},
    {34, 0, {0x0302ff78c7f9e2ff, 0x0200650080d1e08c, {},
             {0.9207, 1.08171}, {0.12474, 0.27775}, 6.1776, {}, true, 5, u'人', true}},
    {84, 0, {0x23023fddfefbf09f, 0x20002f808400208d, {0, 0, kAny, kAny, -1, 1},
             {0.84, 1.05242}, {0.38907, 0.65}, 4.5, {}, false, 1, 0x05EA, false}},
    {233, 0, {0x0302ef7f98e3f2ef, 0x0100ef72800002ef, {},
              {0.75, 0.88}, {0.32, 0.81}, 5.49, {}, true, 7, 0, false}},
    {258, 1, {0x01023ffffefff2ff, 0x01003ff0260002f9, {0, kAny, 0, kAny, 0, 0},
              {1.0, 1.5532}, {0.40095, 0.61004}, 4.6332, {30, 54}, false, 1, 0, true}},
    {259, 1, {0x01023ffffefff2ff, 0x01003ff0260002f9, {0, kAny, 0, kAny, 0, 0},
              {0.7938, 1.5532}, {0.40095, 0.57065}, 7.0, {30, 54}, false, 1, 0, true}},
    {324, 1, {0x01020fff7ecff0ff, 0x01000ff0040000f0, {0, 0, 0, 0, 0, 0},
              {1.3, 1.97657}, {0.42, 0.71205}, 5.5, {18, 50}, true, 5, u'0', false}},
    {446, 2, {0x23028fffbecff3fa, 0x01008ff0040003fa, {0, 0, 0, 0, kAny, kAny},
              {0.38115, 0.56}, {0.35, 0.65}, 3.0, {25.7, 55}, true, 5, u'∞', false}},
    {447, 2, {0x23028fffbecff3fa, 0x01008ff0040003fa, {0, 0, 0, 0, kAny, kAny},
              {0.38115, 0.51}, {0.5, 0.75}, 1.188, {15.52914, 25.7449}, true, 5, u'∞', false}},
    {462, 3, {0x23027f7ff7fff2ff, 0x21006f00848000bf, {},
              {0.93753, 0.98273}, {0.48114, 0.51409}, 8.5536, {13.20858, 14.55814}, false, 1, u'與', true}},
});
// clang-format on

}  // namespace rules
