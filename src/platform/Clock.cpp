/*
 * Reads a steady clock for measuring intervals, and for local dates the real-time clock, which can
 * jump when the system's time is set.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

#include "platform/Opal.h"

// A tick is a nanosecond.
uint64_t opal_GetHiResTickCount(const uint64_t* earlierTick, double* elapsedMs) noexcept {
    const std::chrono::nanoseconds now = std::chrono::steady_clock::now().time_since_epoch();
    const auto tick = static_cast<uint64_t>(now.count());
    // Ticks of 1,000,000 and 3,500,000 give 2.5 ms.
    if (earlierTick && elapsedMs) *elapsedMs = static_cast<double>(tick - *earlierTick) / 1e6;
    return tick;
}

namespace orvand::pal {

LocalTime CurrentLocalTime() noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec,
            .millisecond = static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace orvand::pal
