/*
 * Pins down how the votes of single glyphs lead to a decision about turning a page. Shapes and
 * their masks go into a ballot, whose count holds the votes for each direction, the mean size and
 * the spread. The later tests skip the ballot and hand such counts straight to the functions that
 * decide. Most limits are tested in pairs, with a value that just passes beside one that just
 * fails.
 */
#include <gtest/gtest.h>

#include "glyphs/OrientationVote.h"

namespace {

using glyphs::VoteCount;

// Copy and turns add up modulo 4: copy 1 with 2 turns gives index 3, a vote for turned90. The box
// is square, so turning does not change its size.
TEST(Ballot, FoldsTheMasksOfTurnedCopiesIntoTheShapesOwnTurns) {
    const CGMExtents box = CGMExtents::FromSize(0, 0, 20, 20);
    for (size_t copy = 0; copy < 4; ++copy) {
        for (size_t turns = 0; turns < 4; ++turns) {
            glyphs::Ballot::Masks masks{};
            masks[copy] = 1 << turns;
            glyphs::Ballot ballot;
            ballot.Add(box, masks, true);

            const VoteCount votes = ballot.Count();
            const std::array byTurnsNeeded{votes.upright, votes.turned270, votes.upsideDown, votes.turned90};
            EXPECT_EQ(byTurnsNeeded[(copy + turns) % 4], 1);
            EXPECT_EQ(votes.Total(), 1);
            EXPECT_EQ(votes.holedUpright, votes.upright);
            EXPECT_EQ(votes.holedUpsideDown, votes.upsideDown);
        }
    }
}

// A sideways voter is measured by its width. The four voters count as 51, 10, 10 and 9, a mean of
// 20; 10 is exactly half and stays, 9 is dropped.
TEST(Ballot, DropsVotersBelowHalfTheMeanSizeAsTheyRead) {
    glyphs::Ballot ballot;
    ballot.Add(CGMExtents::FromSize(0, 0, 5, 51), {1, 0, 0, 0}, false);
    ballot.Add(CGMExtents::FromSize(0, 0, 5, 10), {1, 0, 0, 0}, false);
    ballot.Add(CGMExtents::FromSize(0, 0, 10, 5), {0, 0, 0, 1}, false);
    ballot.Add(CGMExtents::FromSize(0, 0, 9, 60), {0, 1, 0, 0}, false);
    ballot.Add(CGMExtents::FromSize(90, 0, 10, 5), {}, false);

    const VoteCount votes = ballot.Count();
    EXPECT_EQ(votes.meanSize, 20);
    EXPECT_EQ(votes.upright, 2);
    EXPECT_EQ(votes.turned90, 1);
    EXPECT_EQ(votes.turned270, 0);
    // The shape without a vote and the dropped voter still count as examined, and they stretch the
    // spread to x = 99 and y = 59.
    EXPECT_EQ(votes.examined, 5);
    EXPECT_EQ(votes.spread, CGMExtents(0, 0, 99, 59));
}

// A lead of 30 to 10 decides nothing, 31 to 10 does. A tie between upright and upside down can be
// settled by the holed shapes, 4 to 1 at a mean size of 32, but not 3 to 1.
TEST(WinningAngle, NeedsAClearMajority) {
    constexpr std::nullopt_t kNone = std::nullopt;
    const std::pair<VoteCount, std::optional<double>> cases[] = {
        {{.upright = 4}, kNone},
        {{.upright = 5}, 0},
        {{.upright = 30, .turned90 = 10}, kNone},
        {{.upright = 31, .turned90 = 10}, 0},
        {{.upright = 20, .upsideDown = 10, .meanSize = 8}, 0},
        {{.upright = 20, .upsideDown = 10, .meanSize = 7.5}, kNone},
        {{.upright = 20, .turned90 = 1, .upsideDown = 10, .meanSize = 40}, kNone},
        {{.upright = 10, .turned90 = 4, .upsideDown = 10, .holedUpright = 4, .holedUpsideDown = 1, .meanSize = 32}, 0},
        {{.upright = 10, .turned90 = 4, .upsideDown = 10, .holedUpright = 4, .meanSize = 31}, kNone},
        {{.upright = 10, .upsideDown = 10, .holedUpright = 3, .holedUpsideDown = 1, .meanSize = 32}, kNone},
        {{.upright = 19, .upsideDown = 60}, 180},
        {{.upright = 26, .upsideDown = 78}, kNone},
        {{.upright = 14, .upsideDown = 30}, 180},
        {{.upright = 14, .upsideDown = 29}, kNone},
        {{.upright = 3, .upsideDown = 7}, kNone},
        {{.upright = 3, .turned90 = 7}, 90},
        {{.upright = 4, .turned90 = 20}, kNone},
        {{.upright = 20, .turned90 = 45}, 90},
        {{.turned90 = 20, .turned270 = 43}, -90},
        {{.turned90 = 20, .turned270 = 42}, kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(glyphs::WinningAngle(c.first), c.second) << "case " << &c - cases;
}

// Two turns tie at 4 votes and both are backed. Angle 0 needs no majority: it is backed with 2
// votes.
TEST(VotesBackTurn, OnlyATurnThatNoOtherOutvotesAndOnlyWhereManyVoted) {
    const VoteCount split{.upright = 2, .turned90 = 4, .upsideDown = 4, .turned270 = 1};
    const std::pair<double, bool> cases[] = {{0, true}, {90, true}, {180, true}, {-90, false}};
    for (const auto& [angle, backed] : cases) EXPECT_EQ(glyphs::VotesBackTurn(split, angle), backed) << angle;

    EXPECT_TRUE(glyphs::VotesBackTurn({}, 0));
    EXPECT_FALSE(glyphs::VotesBackTurn({}, 180)) << "no voter at all backs no turn";
    EXPECT_FALSE(glyphs::VotesBackTurn({.upright = 3, .upsideDown = 2}, 180));
    EXPECT_TRUE(glyphs::VotesBackTurn({.upright = 3, .turned270 = 3}, -90));

    // A twentieth of the examined shapes must have voted.
    EXPECT_TRUE(glyphs::VotesBackTurn({.upright = 1, .turned90 = 4, .examined = 100}, 90));
    // The votes for all directions count towards the share: 4 + 1 of 100 is a twentieth, 5 of 101
    // is less.
    EXPECT_FALSE(glyphs::VotesBackTurn({.upright = 1, .turned90 = 4, .examined = 101}, 90));
    EXPECT_TRUE(glyphs::VotesBackTurn({.upright = 1, .turned90 = 4, .examined = 101}, 0));
    // These counts times 100 would overflow a 32-bit integer. Of 500 million shapes 25 million
    // must vote, and 22 million did.
    EXPECT_TRUE(glyphs::VotesBackTurn({.upright = 10'000'000, .turned90 = 12'000'000, .examined = 30'000'000}, 90));
    EXPECT_FALSE(glyphs::VotesBackTurn({.upright = 10'000'000, .turned90 = 12'000'000, .examined = 500'000'000}, 90));
}

// The spread must reach 100 pixels along the text, which is the width at 0 and the height at 90 or
// -90.
TEST(IsWorthDeskewing, NeedsEnoughGlyphsSpreadAlongTheText) {
    const CGMExtents wide = CGMExtents::FromSize(0, 0, 100, 13);
    const CGMExtents tall = CGMExtents::FromSize(0, 0, 13, 100);
    const auto wanted = [](const VoteCount& votes, double angle) { return IsWorthDeskewing(votes, angle, 300, 300); };

    EXPECT_TRUE(wanted({.upright = 5, .spread = wide}, 0));
    EXPECT_FALSE(wanted({.upright = 5, .spread = CGMExtents::FromSize(0, 0, 99, 13)}, 0));
    EXPECT_FALSE(wanted({.upright = 4, .examined = 500, .spread = wide}, 0));
    EXPECT_TRUE(wanted({.upright = 4, .examined = 501, .spread = wide}, 0));
    EXPECT_TRUE(wanted({.upright = 1, .holedUpright = 20, .spread = wide}, 0));
    EXPECT_TRUE(wanted({.turned90 = 5, .spread = tall}, 90));
    EXPECT_FALSE(wanted({.turned270 = 50, .spread = wide}, -90));
}

}  // namespace
