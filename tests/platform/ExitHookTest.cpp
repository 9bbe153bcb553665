/*
 * Tests that an armed hook runs once, either at process exit or when it is destroyed, and that a
 * withdrawn one does not run. Each case ends its own child process with std::exit, and the text on
 * stderr shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ExitHook.h"

using namespace orvand::pal;

namespace {

ExitHook g_hook([] { std::fputs("hook;", stderr); });

void Note() { std::fputs("host;", stderr); }

// Each case in a process of its own, which writes what ran at its exit.
TEST(ExitHook, RunsOnceAtExitAfterWhatCameLaterWhateverItWasArmed) {
    const auto armedOften = [] {
        for (int i = 0; i < 1000; ++i) {
            g_hook.Arm();
            // Odd rounds withdraw, so the loop arms twice for each withdrawal and ends withdrawn.
            // The final Arm must still give a single run.
            if (i % 2) g_hook.Withdraw();
        }
        g_hook.Arm();
        std::exit(0);
    };
    EXPECT_EXIT(armedOften(), testing::ExitedWithCode(0), "^hook;$");

    const auto withdrawn = [] {
        g_hook.Arm();
        g_hook.Withdraw();
        std::fputs("end;", stderr);
        std::exit(0);
    };
    EXPECT_EXIT(withdrawn(), testing::ExitedWithCode(0), "^end;$");

    const auto armedBeforeAndAfter = [](bool again) {
        g_hook.Arm();
        std::atexit(Note);
        if (again) g_hook.Arm();
        std::exit(0);
    };
    // Exit handlers run in reverse order of registration, so Note goes first. Arming again moves
    // the hook ahead of it without a second run.
    EXPECT_EXIT(armedBeforeAndAfter(false), testing::ExitedWithCode(0), "^host;hook;$");
    EXPECT_EXIT(armedBeforeAndAfter(true), testing::ExitedWithCode(0), "^hook;host;$");
}

// As the hook of a library does when the library is unloaded before the process ends.
TEST(ExitHook, RunsWhenItGoesAwayArmedAndNotAgainAtExit) {
    const auto goneArmed = [](bool withdrawn) {
        auto hook = std::make_unique<ExitHook>([] { std::fputs("hook;", stderr); });
        hook->Arm();
        if (withdrawn) hook->Withdraw();
        // std::exit does not destroy local objects, so the hook has to be released by hand.
        hook.reset();
        std::fputs("end;", stderr);
        std::exit(0);
    };
    EXPECT_EXIT(goneArmed(false), testing::ExitedWithCode(0), "^hook;end;$");
    EXPECT_EXIT(goneArmed(true), testing::ExitedWithCode(0), "^end;$");
}

}  // namespace
