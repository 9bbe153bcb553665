/*
 * Checks how the processor count is worked out from three sources: the count the system reports,
 * the affinity mask and a CPU quota. The first two tests run tables through functions that depend
 * on their arguments alone. The last asks the running system and narrows the test thread's own
 * affinity, so it has to put the mask back before other tests run.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string_view>

#include "platform/Processors.h"

using namespace orvand::pal;

// Quota over period, rounded up: 150000 / 100000 is 1.5 and gives 2, and 1 / 100000 still gives 1.
// Text without two positive numbers gives no count, "max" included.
TEST(Processors, QuotaIsRoundedUpToWholeProcessors) {
    const struct {
        std::string_view cpuMax;
        std::optional<int> processors;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"100000 100000\n", 1},
        {"150000 100000", 2},           {"50000 100000", 1},
        {"400000 100000", 4},           {"1 100000", 1},
        {"0 100000", std::nullopt},     {"-1 100000", std::nullopt},
        {"100000 0", std::nullopt},     {"", std::nullopt},
        {"100000", std::nullopt},       {"12x 100000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessorsOfQuota(c.cpuMax), c.processors) << c.cpuMax;

    // Here quota and period come as separate texts, and a quota of -1 means no limit.
    EXPECT_EQ(ProcessorsOfQuota("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(ProcessorsOfQuota("250000\n", "100000\n"), 3);
    EXPECT_EQ(ProcessorsOfQuota("", ""), std::nullopt);
}

TEST(Processors, TheNarrowestKnownCountHolds) {
    // A zero or negative count is ignored as unknown, so {8, 0, 0} gives 8; with nothing known the
    // answer is 1.
    const struct {
        unsigned reported;
        std::optional<int> affinity;
        std::optional<int> quota;
        int usable;
    } cases[] = {
        {16, std::nullopt, std::nullopt, 16},
        {16, 4, std::nullopt, 4},
        {16, 4, 2, 2},
        {16, std::nullopt, 3, 3},
        {2, 8, 6, 2},
        {0, std::nullopt, std::nullopt, 1},
        {0, 4, std::nullopt, 4},
        {8, 0, 0, 8},
        {8, -1, std::nullopt, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NarrowestProcessorCount(c.reported, c.affinity, c.quota), c.usable)
            << c.reported << " " << c.affinity.value_or(-9) << " " << c.quota.value_or(-9);
}

TEST(Processors, FollowTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int allowed = UsableProcessorCount();
    EXPECT_GE(allowed, 1);
    // At most, not equal, because a quota may narrow the count below the mask.
    EXPECT_LE(allowed, CPU_COUNT(&all));

    // The CPU is picked from the present mask, since the kernel refuses a mask with no permitted
    // CPU in it.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &one);
        break;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableProcessorCount(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}
