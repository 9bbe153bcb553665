/*
 * Checks the decisions of the page code on plain numbers, without processing a page. Tables of
 * measures and scores go into the threshold search and the choice of gray depth, and the outcome
 * is compared with the last column. Text merging is checked against a slow reference that starts
 * afresh after each merge, and both the sort that the reference uses and the clipping of graphics
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "page/ExchangeSort.h"
#include "page/Graphics.h"
#include "page/GrayDepth.h"
#include "page/TextMerging.h"
#include "page/ThresholdSearch.h"

namespace {

using namespace page;

// The rows pin down the limits. On a gray page 11 and 11.5 are passed over and 12 is taken, so the
// fourth row ends at 138, halfway between 125 and 150. On a colour page a first score of 17 ends
// the search untried, but with the contrast stretched the same 17 leads to 175 and then 125, where
// 36 stops it.
TEST(ThresholdSearch, TriesTheThresholdsThatTheScoresPointTo) {
    const struct {
        FirstReading first;
        std::map<int, double> scores;
        std::vector<int> tried;
        int chosen;
    } cases[] = {
        {{.score = 13, .dpi = 300}, {}, {}, 225},
        {{.score = 13, .dpi = 400}, {{175, 12}}, {175}, 175},
        {{.score = 17, .colorPage = true}, {}, {}, 225},
        // A grey page takes the first that will do, or stays as it was.
        {{.score = 5}, {{175, 9}, {125, 11}, {150, 11.5}, {138, 12}}, {175, 125, 225, 150, 138}, 138},
        {{.score = 5}, {{175, 11}, {125, 2}, {150, 3}}, {175, 125, 225, 150, 162}, 225},
        {{.score = 0}, {}, {175, 125, 225, 150}, 225},
        // A colour page takes the best, unless one is good enough.
        {{.score = 5, .colorPage = true}, {{175, 20}, {125, 10}, {225, 30}, {200, 31}}, {175, 125, 225, 200, 212}, 200},
        {{.score = 5, .colorPage = true}, {{175, 30}, {225, 20}, {188, 33}}, {175, 125, 225, 200, 188}, 188},
        {{.score = 17, .colorPage = true, .contrastStretched = true}, {{175, 20}, {125, 36}}, {175, 125}, 125},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scores));
        c.first.binarization = {225, 0};
        std::vector<int> tried;
        const Binarization best = SearchBinarization(c.first, [&](Binarization attempt) {
            tried.push_back(attempt.threshold);
            // A threshold that the row does not list scores 0, as the map adds it on the spot;
            // hence the loop works on a copy of the row.
            return c.scores[attempt.threshold];
        });
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(best.threshold, c.chosen);
    }
}

TEST(ThresholdSearch, BilevelPageIsDilatedOnlyForAClearGain) {
    const auto search = [](std::vector<double> scores) {
        const FirstReading first{.binarization = {225, 0}, .score = 5, .bilevelSource = true};
        // Throws if the search goes past the list, so the row {6, 13} also proves that it stops
        // after dilation 2. In the row before it, dilation 4 scores 8.5 against 8 for dilation 3,
        // too small a gain to be chosen.
        return SearchBinarization(first, [&](Binarization attempt) { return scores.at(attempt.dilation - 1); });
    };
    EXPECT_EQ(search({5.4, 5.4, 5.4, 5.4, 5.4}), (Binarization{225, 0}));
    EXPECT_EQ(search({6, 6.5, 8, 8.5, 1}), (Binarization{225, 3}));
    EXPECT_EQ(search({6, 13}), (Binarization{225, 2}));
}

// Neighbouring rows sit on the two sides of a limit: for a foreground piece meant for OCR, a
// distance8 of 6.9 gives 3 bits and 7 gives 4.
TEST(GrayDepth, FollowsTheErrorsAndTheKindOfPiece) {
    const struct {
        GrayMeasures measures;
        GrayKind kind;
        bool forOcr;
        int bits;
    } cases[] = {
        {{.distance16 = 4.1, .dominantPercent = 81}, GrayKind::WholePage, false, 4},
        {{.distance16 = 4.0, .dominantPercent = 80}, GrayKind::WholePage, false, 8},
        {{.distance16 = 3.75, .dominantPercent = 56}, GrayKind::WholePage, false, 4},
        {{.distance2 = 19, .dominantPercent = 80}, GrayKind::Background, false, 1},
        {{.distance2 = 19, .dominantPercent = 80, .transparent = true}, GrayKind::Background, false, 4},
        {{.distance4 = 15.9}, GrayKind::Foreground, false, 2},
        {{.distance4 = 16, .dominantPercent = 55}, GrayKind::Foreground, false, 8},
        {{.distance2 = 13.5, .dominantPercent = 46}, GrayKind::WholePage, true, 1},
        {{.distance2 = 13.5, .dominantPercent = 46}, GrayKind::Foreground, true, 2},
        {{.distance8 = 6.9, .dominantPercent = 16}, GrayKind::Foreground, true, 3},
        {{.distance8 = 7, .dominantPercent = 16}, GrayKind::Foreground, true, 4},
        {{.dominantPercent = 15}, GrayKind::Foreground, true, 8},
    };
    for (const auto& c : cases) {
        const GrayDepth depth = ChooseGrayDepth(c.measures, c.kind, c.forOcr);
        EXPECT_EQ(depth.bits, c.bits) << &c - cases;
        // A piece that stays at 8 bits is not marked for OCR, even when OCR was asked for.
        EXPECT_EQ(depth.mustOcr, c.forOcr && c.bits != 8) << &c - cases;
    }
}

TEST(ExchangeSort, IsStableAndEndsUnderAContradictoryOrder) {
    std::vector<int> items = {52, 31, 50, 12, 30, 11, 70, 10};
    ExchangeSort(items, [](int a, int b) { return a / 10 < b / 10; });
    EXPECT_EQ(items, (std::vector<int>{12, 11, 10, 31, 30, 52, 50, 70}));

    // A comparison that is true both ways is undefined behaviour for std::sort. Here the call must
    // return and lose no item.
    ExchangeSort(items, [](int, int) { return true; });
    EXPECT_EQ(items.size(), 8u);
}

// Tries every pair afresh after each merge.
bool MergeOnePairNaively(std::vector<MergeRecord>& records) {
    // This order can run in a circle, which is why it needs ExchangeSort. Take a at x 0-10, y 0-5,
    // b at x 20-30, y 20-25 and c at x 0-100, y 10-15: a comes before b, b before c, and c before
    // a.
    ExchangeSort(records, [](const MergeRecord& a, const MergeRecord& b) {
        return a.extents.left <= b.extents.right &&
               (a.extents.right < b.extents.left || b.extents.bottom < a.extents.top);
    });
    for (auto a = records.begin(); a != records.end(); ++a) {
        for (auto b = a + 1; b != records.end(); ++b) {
            if (!a->mergeable || !b->mergeable || a->textAngle != b->textAngle) continue;
            const MergeRecord both{a->extents.Union(b->extents), true, a->textAngle};
            const auto touched = [&](const MergeRecord& other) { return other.extents.Intersects(both.extents); };
            // The two records themselves touch their union, so a count above 2 means that a third
            // one is in the way, mergeable or not.
            if (std::ranges::count_if(records, touched) > 2) continue;
            // The later one goes first; erasing a would invalidate b.
            records.erase(b);
            records.erase(a);
            records.push_back(both);
            return true;
        }
    }
    return false;
}

TEST(TextMerging, AgreesWithTryingEveryPairAfresh) {
    std::mt19937 random(1);
    const auto below = [&](unsigned limit) { return static_cast<int>(random() % limit); };
    for (int round = 0; round < 50; ++round) {
        std::vector<MergeRecord> records(40);
        for (MergeRecord& record : records) {
            record = {CGMExtents::FromSize(below(500), below(500), 1 + below(60), 1 + below(20)), below(6) > 0,
                      below(8) > 0 ? 0 : 90};
        }
        std::vector<MergeRecord> expected = records;
        while (MergeOnePairNaively(expected)) {
        }

        MergeTextRecords(records);
        // Merged-away records stay in the list, marked as absorbed, while the reference erases
        // them.
        std::erase_if(records, [](const MergeRecord& record) { return record.absorbed; });
        EXPECT_TRUE(std::ranges::is_permutation(records, expected, {}, &MergeRecord::extents, &MergeRecord::extents));
        size_t originals = 0;
        // A record that was never merged has no line boxes and counts as one original. One merged
        // from three beside 37 single ones gives 3 + 37 = 40.
        for (const MergeRecord& record : records) originals += std::max<size_t>(record.lineBoxes.size(), 1);
        EXPECT_EQ(originals, 40u);
        // Without a merge in the round the agreement would prove nothing.
        EXPECT_LT(records.size(), 40u);
    }
}

TEST(Graphic, IsClippedToThePage) {
    const OCRBitmapPtr graphic = NewGraphic(L"stroke", {-3, -1, 9, 4}, Rgb(1, 2, 3));
    CGMExtents place;
    graphic->GetBitmapExtents(place);
    EXPECT_EQ(place, CGMExtents(0, 0, 9, 4));
    // The right and bottom edges belong to the graphic: after clipping it still reaches column 9
    // and row 4. A box that ends at x = -1 leaves nothing, hence the null pointer.
    EXPECT_EQ(graphic->GetPixelColor(9, 4), Rgb(1, 2, 3));
    EXPECT_EQ(NewGraphic(L"stroke", {-3, 0, -1, 4}, kBlack), nullptr);
}

}  // namespace
