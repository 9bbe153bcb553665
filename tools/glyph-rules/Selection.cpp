/*
 * Fills the rule table greedily. Selector first secures a rule for each planned role, then
 * alternates between growing candidates into a pool and moving the best of them into the table,
 * and finally takes the chosen rules out in batches to compete again. What is chosen is booked in
 * the ledger, and since that changes what the other candidates are worth, the pool must be ranked
 * again before a choice. The bookings, the room left in each group and the list of roles have to
 * change together, which is the task of Book.
 */
#include "Selection.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "Parallel.h"
#include "Search.h"

namespace rules {
namespace {

constexpr int kRulesPerRound = 6;
constexpr int kSeedsPerRound = 24;
constexpr int kSeedsPerDueRole = 12;
constexpr int kClimbsAgainPerRound = 12;
// Explore() trims the pool to this size; the searches for due roles may let it grow beyond that in
// the meantime.
constexpr size_t kPoolSizePerGroup = 250;
constexpr int kRevisions = 4;

constexpr int kGroupCount = glyphs::kMaxHoles + 1;
constexpr uint8_t kReadsBothWays = kReadsUpright | kReadsAfter180;

// The matches are kept because the pattern never changes afterwards, while the worth holds only
// until the next booking.
struct Candidate {
    int holes = 0;
    Role role;
    Pattern pattern;
    std::vector<uint32_t> matches;
    double worth = 0;
};

struct SampleRef {
    int holes;
    uint32_t index;
};

const CharacterPlan* PlanOf(char16_t character) {
    const auto plan = std::ranges::find(kCharacterPlans, character, &CharacterPlan::character);
    return plan == kCharacterPlans.end() ? nullptr : &*plan;
}

class Selector {
public:
    explicit Selector(Ledger& ledger) : m_ledger(ledger) {
        for (int holes = 0; holes < kGroupCount; ++holes) {
            // The groups lie one after another in the table, so the distance between two starts is
            // the number of places.
            m_room[holes] = glyphs::kGroupStarts[holes + 1] - glyphs::kGroupStarts[holes];
            IndexSamples(holes);
        }
        // Fixed rules take up room and roles like any others, so they must be booked before the
        // first choice. They do not enter m_chosen, and Revise therefore leaves them alone.
        for (const FixedRule& fixed : kFixedRules)
            Book({fixed.holes, {fixed.rule.character, fixed.rule.mask}, {}, ledger.MatchesOf(fixed.holes, fixed.rule)},
                 1);
    }

    // Every character first gets one rule, before any gets a second from the few places for glyphs with many holes.
    void ChooseDueRoles() {
        for (size_t rank = 0; rank < CharacterPlan{}.masks.size(); ++rank) {
            for (const CharacterPlan& plan : kCharacterPlans) {
                const Role role{plan.character, plan.masks[rank]};
                // A mask of 0 means that the plan has no role at this rank. A fixed rule may
                // already fill the role.
                if (role.mask != 0 && CountOf(role) == 0) ChooseFor(role);
            }
        }
    }

    void Fill() {
        while (std::ranges::any_of(m_room, [](int room) { return room > 0; })) {
            Explore();
            for (int i = 0; i < kRulesPerRound; ++i) {
                // The previous choice may have made the next candidates worth less, above all
                // those that match the same samples.
                Rank();
                ChooseBest([](const Candidate& candidate) { return candidate.worth > 0; });
            }
        }
    }

    void Revise() {
        // New choices go to the back, so counting down from the initial size takes out each old
        // rule once and no new one. With 20 rules the batches are 6, 6, 6 and 2.
        for (size_t left = m_chosen.size(); left > 0;) {
            std::vector<Role> due;
            const size_t count = std::min<size_t>(left, kRulesPerRound);
            for (Candidate& candidate : std::span(m_chosen).first(count)) {
                Book(candidate, -1);
                // The count is taken after the booking is undone. If a batch holds two rules of
                // one role, only the second finds none left, and the role becomes due once.
                if (candidate.role.character != 0 && CountOf(candidate.role) == 0) due.push_back(candidate.role);
                m_pool.push_back(std::move(candidate));
            }
            m_chosen.erase(m_chosen.begin(), m_chosen.begin() + static_cast<ptrdiff_t>(count));
            left -= count;
            // Due roles go first, because Fill looks only at worth and could give their places
            // away. The old rules are back in the pool and may win again.
            for (const Role& role : due) ChooseFor(role);
            Fill();
        }
    }

    std::vector<ChosenRule> Result() {
        std::vector<ChosenRule> result;
        for (const FixedRule& fixed : kFixedRules) result.push_back({fixed.holes, fixed.number, fixed.rule});
        for (const Candidate& chosen : m_chosen) {
            glyphs::GlyphRule rule = chosen.pattern.ToRule(chosen.holes);
            rule.textOnly = !chosen.role.Votes();
            rule.mask = chosen.role.mask;
            rule.character = chosen.role.character;
            // With the rule out of the ledger, its worth is what the others leave uncovered. It is
            // booked again at once, so that each rule is measured against all the rest.
            Book(chosen, -1);
            result.push_back({chosen.holes, 0, rule, m_ledger.Worth(chosen.holes, chosen.matches, chosen.role)});
            Book(chosen, 1);
        }
        return result;
    }

private:
    // Samples of one character are kin, and so are the nameless shapes of one kind of page.
    using Family = std::pair<char16_t, const PageKind*>;

    Family FamilyOf(const Sample& sample) const {
        return {sample.character, sample.character ? nullptr : m_ledger.KindOf(sample)};
    }

    void IndexSamples(int holes) {
        const std::span<const Sample> samples = m_ledger.Samples(holes);
        for (uint32_t index = 0; index < samples.size(); ++index) {
            const Sample& sample = samples[index];
            const bool planned = PlanOf(sample.character) != nullptr;
            // Turned samples are left out only as seeds and kin; the ledger still holds them.
            if (sample.quarterTurns != 0 || (sample.origin != Origin::Glyph && !planned)) continue;
            m_families[holes][FamilyOf(sample)].push_back(index);
            m_glyphs[holes].push_back({holes, index});
            if (planned) m_specimens[sample.character].push_back({holes, index});
        }
    }

    int CountOf(const Role& role) const { return static_cast<int>(std::ranges::count(m_roles, role)); }

    bool HasRoomFor(int holes, const Role& role) const {
        const CharacterPlan* plan = PlanOf(role.character);
        if (m_room[holes] == 0) return false;
        // A role that has no rule yet may exceed the character's limit. Roles without a plan are
        // limited by room alone.
        return !plan || CountOf(role) == 0 ||
               std::ranges::count(m_roles, role.character, &Role::character) < plan->mostRules;
    }

    // A change of 1 adds a rule and -1 takes it out again. The latter needs a rule that was booked
    // before, since its role must be found in the list.
    void Book(const Candidate& candidate, int change) {
        m_ledger.Book(candidate.holes, candidate.matches, candidate.role, change);
        m_room[candidate.holes] -= change;
        if (change > 0)
            m_roles.push_back(candidate.role);
        else
            m_roles.erase(std::ranges::find(m_roles, candidate.role));
    }

    Candidate ClimbFrom(const Pattern& start, int holes, const Role& role) const {
        const Pattern pattern = Climb(start, holes, role, m_ledger);
        // The worth stays 0 until Rank sets it.
        return {holes, role, pattern, m_ledger.MatchesOf(holes, pattern.ToRule(holes))};
    }

    // Grows a candidate from the one of a few random samples that has most to offer.
    Candidate Grow(std::span<const SampleRef> seeds, const Role& role, Random& random) const {
        const auto promise = [&](const SampleRef& ref) {
            // The random factor lets a lesser sample win at times, so the same few seeds do not
            // come up in every round. Samples in a full group lose to any that offer a gain.
            return m_room[ref.holes] > 0 ? m_ledger.Worth(ref.holes, ref.index, role) * random.Between(0, 1) : -1;
        };
        SampleRef seed = random.Pick(seeds);
        for (double best = promise(seed), tries = 0; tries < 4; ++tries) {
            const SampleRef other = random.Pick(seeds);
            if (const double value = promise(other); value > best) {
                best = value;
                seed = other;
            }
        }

        std::vector<uint32_t> kin;
        // The family exists, because IndexSamples enters each seed there too.
        for (const uint32_t index : m_families[seed.holes].at(FamilyOf(m_ledger.Samples(seed.holes)[seed.index]))) {
            // Samples that the role gains nothing from would pull the pattern towards shapes that
            // need no further rule.
            if (m_ledger.Worth(seed.holes, index, role) > 0) kin.push_back(index);
        }
        return ClimbFrom(PatternAround(m_ledger.Points(seed.holes), seed.index, kin, seed.holes, random), seed.holes,
                         role);
    }

    Candidate GrowAnywhere(Random& random) const {
        if (random.Chance(0.25)) {
            const CharacterPlan& plan = random.Pick(kCharacterPlans);
            const Role role{plan.character, plan.masks[0]};
            if (std::ranges::count(m_roles, role.character, &Role::character) < plan.mostRules)
                return Grow(m_specimens.at(plan.character), role, random);
        }
        int holes = 0;
        // Draws a group in proportion to its free places. With room for 3, 0 and 5, place 4 passes
        // the first group as 1, passes the full one unchanged and lands in the third. At least one
        // place must be free, as Fill ensures.
        for (auto place = static_cast<int>(random.Below(std::reduce(m_room.begin(), m_room.end())));
             place >= m_room[holes]; ++holes)
            place -= m_room[holes];
        return Grow(m_glyphs[holes], {0, random.Chance(0.8) ? uint8_t{kReadsUpright} : kReadsBothWays}, random);
    }

    // Adds new candidates to the pool, and better forms of the best old ones that `isWanted`.
    template <class Wanted, class GrowOne>
    void Explore(Wanted isWanted, size_t seeds, GrowOne grow) {
        Rank();
        // These pointers into the pool hold only until the new candidates are added below.
        std::vector<const Candidate*> again;
        for (const Candidate& candidate : m_pool) {
            if (again.size() < kClimbsAgainPerRound && HasRoomFor(candidate.holes, candidate.role) &&
                isWanted(candidate))
                again.push_back(&candidate);
        }
        ++m_round;
        std::vector<Candidate> found = MakeInParallel(again.size() + seeds, [&](size_t i) {
            // Seeding by round and index, not by thread, makes a run repeatable however the work
            // is shared out.
            Random random{m_round, i};
            return i < again.size() ? ClimbFrom(again[i]->pattern, again[i]->holes, again[i]->role) : grow(random);
        });
        for (Candidate& candidate : found) {
            const auto isSame = [&](const Candidate& other) {
                return other.pattern == candidate.pattern && other.role == candidate.role;
            };
            if (!candidate.matches.empty() && std::ranges::none_of(m_pool, isSame))
                m_pool.push_back(std::move(candidate));
        }
    }

    void Explore() {
        Rank();
        std::array<size_t, kGroupCount> kept{};
        // The pool has just been ranked, so what goes is the least valuable of each group.
        std::erase_if(m_pool, [&](const Candidate& candidate) { return ++kept[candidate.holes] > kPoolSizePerGroup; });
        Explore([](const Candidate&) { return true; }, kSeedsPerRound,
                [this](Random& random) { return GrowAnywhere(random); });
    }

    // Unlike Fill, this accepts a candidate that brings a loss, because the role must have a rule.
    // Without specimens of the character it throws at once.
    void ChooseFor(const Role& role) {
        constexpr int kMostAttempts = 20;
        const auto hasRole = [&](const Candidate& candidate) { return candidate.role == role; };
        for (int attempt = 0; attempt < kMostAttempts && m_specimens.contains(role.character); ++attempt) {
            Explore(hasRole, kSeedsPerDueRole,
                    [&](Random& random) { return Grow(m_specimens.at(role.character), role, random); });
            Rank();
            if (ChooseBest(hasRole)) return;
        }
        throw std::runtime_error("found no rule for character " + std::to_string(role.character));
    }

    void Rank() {
        const std::vector<double> worths = MakeInParallel(m_pool.size(), [this](size_t i) {
            return m_ledger.Worth(m_pool[i].holes, m_pool[i].matches, m_pool[i].role);
        });
        for (size_t i = 0; i < m_pool.size(); ++i) m_pool[i].worth = worths[i];
        // A stable sort keeps equals in their old order, so ties do not make runs differ.
        std::ranges::stable_sort(m_pool, std::greater(), &Candidate::worth);
    }

    // Takes the first wanted candidate with room, which is the best one only if Rank ran after the
    // last booking.
    template <class Wanted>
    bool ChooseBest(Wanted isWanted) {
        const auto best = std::ranges::find_if(m_pool, [&](const Candidate& candidate) {
            return isWanted(candidate) && HasRoomFor(candidate.holes, candidate.role);
        });
        if (best == m_pool.end()) return false;
        // Must come before the move, which empties the matches that the ledger needs.
        Book(*best, 1);
        m_chosen.push_back(std::move(*best));
        m_pool.erase(best);
        return true;
    }

    Ledger& m_ledger;
    // Upright samples to start from.
    std::array<std::vector<SampleRef>, kGroupCount> m_glyphs;
    // By character, over all groups, since one character may have shapes with different numbers of
    // holes.
    std::map<char16_t, std::vector<SampleRef>> m_specimens;
    std::array<std::map<Family, std::vector<uint32_t>>, kGroupCount> m_families;

    std::vector<Candidate> m_pool;
    std::vector<Candidate> m_chosen;  // the longest unrevised first
    // Holds a role once for each rule, so that counting gives the number of rules.
    std::vector<Role> m_roles;        // of the chosen and the fixed rules
    std::array<int, kGroupCount> m_room{};
    uint64_t m_round = 0;
};

}  // namespace

std::vector<ChosenRule> SelectRules(Ledger& ledger) {
    Selector selector(ledger);
    std::puts("Finding a rule for each character");
    selector.ChooseDueRoles();
    std::puts("Filling the table");
    selector.Fill();
    for (int revision = 1; revision <= kRevisions; ++revision) {
        std::printf("Revising it, %d of %d\n", revision, kRevisions);
        selector.Revise();
    }
    return selector.Result();
}

}  // namespace rules
