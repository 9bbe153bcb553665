/*
 * Runs sections on real threads and checks which thread does the work and which exception reaches
 * the caller. Tests that need true parallelism use the ParallelSections fixture, which skips them
 * on a machine with fewer than two hardware threads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>

#include "concurrency/CConcurrencySections.h"
#include "support/LogCapture.h"

using testing::HasSubstr;

namespace {

void Execute(std::initializer_list<std::function<void()>> work) {
    CConcurrencySections sections;
    for (const auto& section : work) sections.AddParallelSection(section);
    sections.Execute();
}

class ParallelSections : public testing::Test {
    void SetUp() override {
        if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "Every run is serial on this machine";
    }
};

}  // namespace

TEST_F(ParallelSections, RunAtOnceButNestedOnesRunSerially) {
    // Each section waits here for the other, so if they ran one after the other the test would
    // hang rather than fail.
    std::latch bothStarted(2);
    const auto section = [&] {
        bothStarted.arrive_and_wait();
        std::vector<std::thread::id> inner;
        const auto note = [&] { inner.push_back(std::this_thread::get_id()); };
        Execute({note, note});
        // The nested sections share the vector without a lock, which works only because both run
        // on this thread.
        EXPECT_EQ(inner, std::vector(2, std::this_thread::get_id()));
    };
    Execute({section, section});
}

TEST_F(ParallelSections, FailuresComeBackAfterTheOthersHaveFinished) {
    support::LogCapture log;
    // Needs no atomic: one section per run changes it, and it is read after Execute has returned.
    int finished = 0;
    const auto fail = [] { throw std::runtime_error("failed"); };
    EXPECT_THROW(Execute({fail, [&] { ++finished; }}), std::runtime_error);
    EXPECT_THAT(log.Text(), HasSubstr("\tException in concurrency section!"));
    // Of two different failures, the bad_alloc is the one that comes back.
    EXPECT_THROW(Execute({fail, [] { throw std::bad_alloc(); }, [&] { ++finished; }}), std::bad_alloc);
    EXPECT_THAT(log.Text(), HasSubstr("\tBad allocation in parallel tread"));
    EXPECT_EQ(finished, 2);
}

TEST_F(ParallelSections, AThreadThatCantStartCountsAsOutOfMemory) {
    support::LogCapture log;
    pthread_attr_t original;
    pthread_attr_t impossible;
    pthread_getattr_default_np(&original);
    pthread_attr_init(&impossible);
    // No address space has room for a stack of 2^60 bytes, so creating a thread fails.
    pthread_attr_setstacksize(&impossible, size_t{1} << 60);
    pthread_setattr_default_np(&impossible);
    EXPECT_THROW(Execute({[] { FAIL(); }, [] { FAIL(); }}), std::bad_alloc);
    // The default holds for the whole process, so later tests couldn't start threads without this.
    pthread_setattr_default_np(&original);
    pthread_attr_destroy(&impossible);
    pthread_attr_destroy(&original);
    EXPECT_THAT(log.Text(), HasSubstr("\tConcurrencySections: Bad allocation in parallel tread creation"));
}

TEST(CConcurrencySections, ASingleSectionRunsOnTheCallersThread) {
    const std::thread::id caller = std::this_thread::get_id();
    const auto section = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        throw std::range_error("failed");
    };
    EXPECT_THROW(Execute({section}), std::range_error);
}

TEST(CConcurrencySections, IterationsVisitEveryIndexOnce) {
    for (const int count : {-1, 0, 1, 3, 1000}) {
        std::vector<std::atomic<int>> visits(std::max(count, 0));
        // at() throws for an index out of range, and counts of -1 and 0 must cause no visit.
        CConcurrencySections::DoParallelIterations(count, [&](int index) { ++visits.at(index); });
        for (const auto& visit : visits) ASSERT_EQ(visit, 1);
    }
}
