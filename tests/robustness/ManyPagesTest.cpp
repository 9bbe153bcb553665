#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "robustness/PageChecks.h"
#include "support/DrawnPage.h"
#include "support/OddPages.h"

namespace {

using namespace robustness;
using namespace support;

struct Job {
    CxImage image;
    Pass pass;
};

CxImage TurnedProse() {
    DrawnPage page(288, 216, 150);
    page.Prose({20, 20, 250, 180}, {.sizePt = 9});
    page.Tilt(1.2);
    page.Turn(90);
    return page.ToImage(8);
}

std::vector<Job> Jobs() {
    std::vector<Job> jobs;
    for (CxImage image : {MixedSheet(150), TurnedProse(), OddPage(OddPattern::WhiteOnBlack, 288, 216, 150),
                          OddPage(OddPattern::GraphPaper, 288, 216, 150)})
        for (const Pass& pass : {kPasses[0], kPasses[1], kPasses[2]}) jobs.push_back({image, pass});
    return jobs;
}

// Each call has a page object of its own, and the session may end with it.
uint64_t Segmented(Job& job) {
    OrvandCGMImage page;
    if (!page.Initialize(job.image, job.pass.type, job.pass.flags, job.pass.order, 1, L"shared")) return 0;
    if (!page.Process(nullptr)) return 1;
    return DigestOf(page);
}

TEST(ManyPages, EightThreadsGiveTheComponentsOfOne) {
    constexpr int kThreads = 8;
    std::vector<Job> jobs = Jobs();
    std::vector<uint64_t> alone;
    for (Job& job : jobs) alone.push_back(Segmented(job));

    // Every thread goes through the jobs from a place of its own, with its own copies of the images.
    std::vector<std::vector<uint64_t>> together(kThreads, std::vector<uint64_t>(jobs.size()));
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                std::vector<Job> own = jobs;
                for (size_t k = 0; k < own.size(); ++k) {
                    const size_t j = (t * 5 + k) % own.size();
                    together[t][j] = Segmented(own[j]);
                }
            });
        }
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(together[t], alone) << "thread " << t;
}

// In kilobytes.
int64_t ResidentMemory() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

TEST(ManyPages, MemoryStaysFlatOverHundredsOfPages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers hold on to freed memory; they look for leaks themselves";
#endif
    constexpr int kWarmUp = 40;
    constexpr int kPages = 520;
    // Small enough to be quick, large enough not to be trivial.
    DrawnPage drawn(120, 90, 150);
    drawn.Prose({8, 8, 60, 74}, {.sizePt = 8});
    drawn.Picture({74, 8, 38, 34});
    Job jobs[] = {{drawn.ToImage(24), kPasses[0]}, {drawn.ToImage(8), kPasses[2]}};
    // A host that keeps the session keeps its pixel memory, which must then be reused page after page.
    const CGMSessionReference session(L"host");
    int64_t afterWarmUp = 0;
    for (int i = 0; i < kPages; ++i) {
        EXPECT_GT(Segmented(jobs[i % 2]), 1u);
        if (i + 1 == kWarmUp) afterWarmUp = ResidentMemory();
    }
    const int64_t growth = ResidentMemory() - afterWarmUp;
    std::cout << "resident memory grew by " << growth << " kB over " << kPages - kWarmUp << " pages\n";
    EXPECT_LT(growth, 1024);
}

}  // namespace
