#include "Ledger.h"

#include <algorithm>

namespace rules {
namespace {

// A wrong vote costs as much as this many right ones earn: the vote wants three to one, on every page.
constexpr float kWrongVoteCost = 7;
// Glyphs that seem to read after a quarter turn can turn a small block.
constexpr float kSidewaysCost = 0.6f;
// The threshold search should prefer whole letters to broken ones.
constexpr float kFragmentCost = 2.5f;
constexpr float kUncertainWorth = 0.3f;
constexpr float kPieceNameWorth = 0.1f;
constexpr float kClutterCost = 30;
// Naming a glyph with a character of another script. Among the scripts that share ideographs it can't be avoided.
constexpr float kForeignNameCost = 100;
constexpr float kKindredNameCost = 1.5f;

}  // namespace

Ledger::Ledger(const SampleSet& samples) : m_samples(samples), m_pages(samples.pages.size()) {
    for (int holes = 0; holes <= glyphs::kMaxHoles; ++holes) {
        for (const Sample& sample : samples.groups[holes]) {
            m_points[holes].push_back(Point::Of(sample.glyph));
            m_entries[holes].push_back({sample.page, sample.character, sample.quarterTurns, sample.origin});
        }
    }
    for (size_t page = 0; page < m_pages.size(); ++page) {
        const SamplePage& source = samples.pages[page];
        m_pages[page].weight = static_cast<float>(source.shapeWeight);
        m_pages[page].script = source.kind ? source.kind->script : 0;
        Reprice(page);
    }
}

std::vector<uint32_t> Ledger::MatchesOf(int holes, const glyphs::GlyphRule& rule) const {
    const std::vector<Point>& points = m_points[holes];
    const auto aspectOf = [](const Point& point) { return point.bins[kAspect]; };
    const auto end = std::ranges::upper_bound(points, BinOf(kAspect, rule.aspect.high), {}, aspectOf);
    std::vector<uint32_t> matches;
    for (auto at = std::ranges::lower_bound(points, BinOf(kAspect, rule.aspect.low), {}, aspectOf); at < end; ++at) {
        const auto index = static_cast<uint32_t>(at - points.begin());
        if ((at->key & rule.touchMask) == rule.touchValue && rule.Matches(Samples(holes)[index].glyph))
            matches.push_back(index);
    }
    return matches;
}

float Ledger::Worth(int holes, uint32_t index, const Role& role) const {
    const Entry& entry = m_entries[holes][index];
    const PageAccount& page = m_pages[entry.page];
    if (entry.origin == Origin::Clutter) return -kClutterCost / 4 * page.weight;

    const float votePrice = role.Votes() ? page.price.vote : 0;
    if (entry.quarterTurns != 0)
        return -kWrongVoteCost * votePrice - (entry.quarterTurns == 2 ? 0 : kSidewaysCost * page.price.read);

    float worth = (entry.rules.read ? 0 : page.price.read) + (entry.rules.vote ? 0 : votePrice);
    if (entry.origin == Origin::Uncertain) worth *= kUncertainWorth;
    if (entry.origin == Origin::Fragment) worth = -kFragmentCost * page.price.read;
    return role.character ? NamingWorth(entry, page, role, worth) : worth;
}

float Ledger::NamingWorth(const Entry& entry, const PageAccount& page, const Role& role, float readingWorth) {
    const uint32_t scripts = role.scripts;
    const bool atHome = scripts == 0 || (scripts & page.script) != 0;
    const float namePrice = atHome && !entry.rules.name ? page.price.name : 0;
    if (entry.character == role.character) return std::max(readingWorth, 0.0f) + namePrice;
    // A piece of an ideograph or a syllable is often the very shape of another.
    if (atHome)
        return entry.character == 0 && (scripts & kScriptsCjk) ? kPieceNameWorth * namePrice
                                                               : -page.price.read - 0.3f * page.price.name;
    return -page.weight *
           ((scripts & kScriptsCjk) && (page.script & kScriptsCjk) ? kKindredNameCost : kForeignNameCost);
}

double Ledger::Worth(int holes, std::span<const uint32_t> matches, const Role& role) const {
    double worth = 0;
    for (const uint32_t index : matches) worth += Worth(holes, index, role);
    return worth;
}

void Ledger::Book(int holes, std::span<const uint32_t> matches, const Role& role, int change) {
    const auto serve = [change](uint8_t& rules, int& served) {
        served -= rules != 0;
        rules = static_cast<uint8_t>(rules + change);
        served += rules != 0;
    };
    for (const uint32_t index : matches) {
        Entry& entry = m_entries[holes][index];
        if (entry.quarterTurns != 0 || entry.origin == Origin::Clutter) continue;
        Services<int>& served = m_pages[entry.page].served;
        serve(entry.rules.read, served.read);
        if (role.Votes()) serve(entry.rules.vote, served.vote);
        const bool isOwnCharacter = role.character != 0 && role.character == entry.character;
        if (isOwnCharacter || (role.scripts & m_pages[entry.page].script)) serve(entry.rules.name, served.name);
        Reprice(entry.page);
    }
}

// Each price is the slope of the logarithm of the share that is served, plus a little.
void Ledger::Reprice(size_t page) {
    PageAccount& account = m_pages[page];
    const auto slope = [&](int served, double little) {
        return static_cast<float>(account.weight / (little + Ratio(served, m_samples.pages[page].shapeCount)));
    };
    account.price = {.read = 0.7f * slope(account.served.read, 0.3),
                     .vote = 0.5f * slope(account.served.vote, 0.06),
                     .name = account.script ? 0.6f * slope(account.served.name, 0.01) : account.weight};
}

}  // namespace rules
