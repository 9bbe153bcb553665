/*
 * Checks BoxGrid against a plain scan of the same random boxes: the indices that ForEachMeeting
 * hands to its callback must be those of the boxes for which Intersects holds. Collections of no
 * box, one box and 500 boxes are queried.
 */
#include <gmock/gmock.h>

#include <random>

#include "shapes/BoxGrid.h"

namespace {

TEST(BoxGrid, VisitsExactlyTheBoxesThatMeetARectangleOnceEach) {
    std::mt19937 random(7);
    const auto below = [&](unsigned limit) { return static_cast<int32_t>(random() % limit); };
    const auto randomBox = [&](unsigned maxSide) {
        return CGMExtents::FromSize(below(600) - 100, below(600) - 100, 1 + below(maxSide), 1 + below(maxSide));
    };

    for (const size_t count : {0u, 1u, 500u}) {
        std::vector<CGMExtents> boxes;
        for (size_t i = 0; i < count; ++i) boxes.push_back(randomBox(i % 50 == 0 ? 400 : 12));
        const BoxGrid grid(boxes);

        for (int query = 0; query < 200; ++query) {
            const CGMExtents rectangle = randomBox(150);
            std::vector<size_t> expected;
            for (size_t i = 0; i < count; ++i)
                if (boxes[i].Intersects(rectangle)) expected.push_back(i);
            std::vector<size_t> visited;
            grid.ForEachMeeting(rectangle, [&](size_t index) { visited.push_back(index); });
            // Sorting leaves the order of visits free but keeps duplicates, so a box visited twice
            // still fails the comparison.
            std::ranges::sort(visited);
            ASSERT_EQ(visited, expected);
        }
    }
}

}  // namespace
