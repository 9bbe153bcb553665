#pragma once

#include <span>
#include <vector>

#include "Pattern.h"
#include "Plan.h"
#include "Samples.h"

namespace rules {

// Knows which samples the chosen rules read, and so what it is worth to one more rule to match a sample. Reading an
// upright glyph earns more the less of its page is read so far, which spreads the rules over scripts, fonts and kinds
// of wear; matching a turned glyph or clutter costs.
class Ledger {
public:
    explicit Ledger(const SampleSet& samples);

    std::span<const Sample> Samples(int holes) const { return m_samples.groups[holes]; }
    std::span<const Point> Points(int holes) const { return m_points[holes]; }
    const PageKind* KindOf(const Sample& sample) const { return m_samples.pages[sample.page].kind; }

    // Indices into the group's samples.
    std::vector<uint32_t> MatchesOf(int holes, const glyphs::GlyphRule& rule) const;

    float Worth(int holes, uint32_t index, const Role& role) const;
    double Worth(int holes, std::span<const uint32_t> matches, const Role& role) const;

    // `change` is 1 for a rule that is chosen and -1 for one that is given up.
    void Book(int holes, std::span<const uint32_t> matches, const Role& role, int change);

private:
    // The three things that a rule can do for an upright glyph.
    template <class T>
    struct Services {
        T read{};
        T vote{};
        T name{};
    };
    // The part of a sample that pricing needs, kept small for the cache's sake.
    struct Entry {
        uint16_t page;
        char16_t character;
        uint8_t quarterTurns;
        Origin origin;
        Services<uint8_t> rules;
    };
    struct PageAccount {
        Services<int> served;
        Services<float> price;
        float weight = 0;
        uint32_t script = 0;
    };

    void Reprice(size_t page);
    static float NamingWorth(const Entry& entry, const PageAccount& page, const Role& role, float readingWorth);

    const SampleSet& m_samples;
    std::array<std::vector<Point>, glyphs::kMaxHoles + 1> m_points;
    std::array<std::vector<Entry>, glyphs::kMaxHoles + 1> m_entries;
    std::vector<PageAccount> m_pages;
};

}  // namespace rules
