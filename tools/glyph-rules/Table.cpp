#include "Table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace rules {
namespace {

template <class... Arguments>
std::string Format(const char* format, Arguments... arguments) {
    std::array<char, 256> text{};
    std::snprintf(text.data(), text.size(), format, arguments...);
    return text.data();
}

// The flag goes to the most valuable rules; among those without a character, only to rules that vote.
void FlagRecognized(std::vector<ChosenRule>& rules) {
    std::map<char16_t, int> leftByCharacter;
    for (const CharacterPlan& plan : kCharacterPlans) leftByCharacter[plan.character] = plan.recognizedRules;
    std::array leftByHoles = kRecognizedWithoutCharacter;

    std::ranges::stable_sort(rules, std::greater(),
                             [](const ChosenRule& chosen) { return std::pair(chosen.fixedNumber, chosen.worth); });
    for (ChosenRule& chosen : rules) {
        glyphs::GlyphRule& rule = chosen.rule;
        int& left = rule.character ? leftByCharacter[rule.character] : leftByHoles[chosen.holes];
        if (chosen.fixedNumber == 0) rule.recognized = left > 0 && (rule.character || !rule.textOnly);
        left -= rule.recognized;
    }
}

// Other rules for such a character must not take all its glyphs before the fixed one has been tried.
bool HasFixedRule(char16_t character) {
    return std::ranges::any_of(kFixedRules, [=](const FixedRule& fixed) { return fixed.rule.character == character; });
}

std::string FeaturesText(const StrokeFeatures& features) {
    std::string text;
    for (const int feature : {features.verticalBalance, features.horizontalBalance, features.holeVerticalBalance,
                              features.holeHorizontalBalance, features.rowSlant, features.columnSlant})
        text += (text.empty() ? "" : ", ") + (feature == kNoFeature ? " X" : Format("%2d", feature));
    return text;
}

std::string RowText(const glyphs::GlyphRule& rule) {
    using Word = unsigned long long;
    return Format("{0x%016llx, 0x%016llx, {%s}, ", Word{rule.touchMask}, Word{rule.touchValue},
                  FeaturesText(rule.features).c_str()) +
           Format("{%.7g, %.7g}, {%.7g, %.7g}, %.7g, {%.7g, %.7g}, ", rule.aspect.low, rule.aspect.high,
                  rule.density.low, rule.density.high, rule.minHeightPt, rule.holePercent.low, rule.holePercent.high) +
           Format("%s, %d, 0x%04X, %s},", rule.textOnly ? "true" : "false", rule.mask, rule.character,
                  rule.recognized ? "true" : "false");
}

// The commonest things among the samples, as in "e 71%, U+0435 12%".
std::string Summary(const std::map<std::string, int>& counts, int total) {
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::ranges::stable_sort(sorted, std::greater(), &std::pair<std::string, int>::second);
    sorted.resize(std::min<size_t>(sorted.size(), 2));
    std::string text = Format("%d samples", total);
    for (const auto& [name, count] : sorted) text += Format(", %s %d%%", name.c_str(), count * 100 / total);
    return text;
}

std::string NameOf(const Sample& sample, const Ledger& ledger) {
    if (sample.character == 0) return std::string(ledger.KindOf(sample)->name);
    return Format(sample.character < 0x80 ? "'%c'" : "U+%04X", sample.character);
}

}  // namespace

std::vector<ChosenRule> Arrange(std::vector<ChosenRule> rules) {
    FlagRecognized(rules);
    // The first match decides, so a rule that tells more comes before one that tells less.
    std::ranges::stable_sort(rules, {}, [](const ChosenRule& chosen) {
        const glyphs::GlyphRule& rule = chosen.rule;
        return std::tuple(chosen.holes, rule.character == 0, HasFixedRule(rule.character), !rule.recognized,
                          rule.textOnly, -chosen.worth);
    });
    std::erase_if(rules, [](const ChosenRule& chosen) { return chosen.fixedNumber != 0; });
    for (const FixedRule& fixed : kFixedRules)
        rules.insert(rules.begin() + fixed.number - 1, {fixed.holes, fixed.number, fixed.rule});
    return rules;
}

void WriteTable(std::span<const ChosenRule> table, const Ledger& ledger, std::ostream& out) {
    out << "// Written by tools/glyph-rules: do not edit. Above each rule stand its number and the upright samples "
           "that\n"
           "// it was the first to match.\n\n"
           "#include \"glyphs/GlyphRule.h\"\n\n"
           "namespace glyphs {\n\n"
           "constexpr StrokeFeature X = kNoFeature;\n\n"
           "// Touch mask and value, features, aspect, density, minimum height, hole share, text only; orientation "
           "mask,\n"
           "// character, recognised.\n"
           "// clang-format off\n"
           "constinit const std::array<GlyphRule, kRuleCount> kGlyphRules{{\n";

    std::vector<bool> taken;
    for (int index = 0; index < std::ssize(table); ++index) {
        const ChosenRule& chosen = table[index];
        const std::span<const Sample> samples = ledger.Samples(chosen.holes);
        if (index == glyphs::kGroupStarts[chosen.holes]) {
            out << (index == 0 ? "" : "\n") << "    // Holes: " << chosen.holes << "\n\n";
            taken.assign(samples.size(), false);
        }

        std::map<std::string, int> counts;
        int total = 0;
        for (const uint32_t match : ledger.MatchesOf(chosen.holes, chosen.rule)) {
            const Sample& sample = samples[match];
            if (taken[match] || sample.quarterTurns != 0 || sample.origin == Origin::Clutter) continue;
            taken[match] = true;
            ++counts[NameOf(sample, ledger)];
            ++total;
        }
        if (total == 0 && chosen.fixedNumber == 0) throw std::runtime_error(Format("rule %d is idle", index + 1));
        out << "    // " << index + 1 << ": " << Summary(counts, total) << "\n    " << RowText(chosen.rule) << "\n";
    }
    out << "}};\n// clang-format on\n\n}  // namespace glyphs\n";
}

}  // namespace rules
