/*
 * Checks that a keyed list finds its items by key in sorted order, and that an owning list deletes
 * what it holds exactly once.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <type_traits>

#include "imageplus/BucketList.h"

namespace {

using ColorList = BucketList<ColorBucketItem, int32_t>;
// An owning list deletes its items, so a copy would delete them a second time.
static_assert(!std::is_copy_constructible_v<ColorList> && !std::is_copy_assignable_v<ColorList>);

struct CountedItem : ColorBucketItem {
    explicit CountedItem(int& counter) : deaths(counter) {}
    ~CountedItem() override { ++deaths; }
    int& deaths;
};

// Keys arrive in falling order with both integer extremes, where comparing by subtraction would
// overflow. Odd keys fall between the stored ones and must not be found. The last check shows that
// all 22 entries lie next to each other in rising order.
TEST(BucketList, FindsEveryKeyAfterGrowingAndSorting) {
    std::array<ColorBucketItem, 22> items;
    ColorList list;
    EXPECT_EQ(list.Find(0), nullptr);
    list.Append(std::numeric_limits<int32_t>::max(), &items[20]);
    for (int i = 0; i < 20; ++i) list.Append(10 - 2 * i, &items[i]);
    list.Insert(&items[21], std::numeric_limits<int32_t>::min());

    EXPECT_EQ(list.Count(), 22u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(list.Find(10 - 2 * i), nullptr);
        EXPECT_EQ(list.Find(10 - 2 * i)->GetItem(), &items[i]);
        EXPECT_EQ(list.Find(11 - 2 * i), nullptr);
    }
    EXPECT_EQ(list.Find(std::numeric_limits<int32_t>::max()), list.Find(std::numeric_limits<int32_t>::min()) + 21);
}

// The repeated item sits at keys 1 and 3, so duplicates are caught even when they are not
// neighbors. The cleared list still owns what is added later.
TEST(BucketList, AnOwnerDeletesEachItemOnce) {
    int deaths = 0;
    {
        ColorList list(true);
        auto* listedTwice = new CountedItem(deaths);
        list.Append(1, listedTwice);
        list.Append(2, new CountedItem(deaths));
        list.Append(3, listedTwice);
        list.Clear();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(list.Count(), 0u);
        list.Append(4, new CountedItem(deaths));
    }
    EXPECT_EQ(deaths, 3);
}

}  // namespace
