/*
 * Checks a printf-like formatter for wide text by comparing its output with literals, from integer
 * sizes to malformed formats. The cases go through one helper that formats into a local array and
 * returns a copy, so a test can make the capacity small on purpose.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "tracing/LogFormat.h"

namespace {

template <size_t capacity = 512, class... Arguments>
std::wstring Formatted(const wchar_t* format, Arguments... arguments) {
    std::array<wchar_t, capacity> buffer;
    tracing::TextWriter writer(buffer);
    writer.Format(format, arguments...);
    return writer.Text();
}

}  // namespace

TEST(LogFormat, IntegersHaveTheFrameworksSizes) {
    EXPECT_EQ(Formatted(L"%ld %d %lu %u%%", -1, INT32_MIN, UINT32_MAX, 0u), L"-1 -2147483648 4294967295 0%");
    EXPECT_EQ(Formatted(L"%I64d %I64u", INT64_MIN, UINT64_MAX), L"-9223372036854775808 18446744073709551615");
    EXPECT_EQ(Formatted(L"[%*ld][%*I64d][%-4d][%04d][%#x][%02X]", 7, 42, 3, int64_t{12345}, 5, -5, 255, 10),
              L"[     42][12345][5   ][-005][0xff][0A]");
    EXPECT_EQ(Formatted(L"%#p", reinterpret_cast<void*>(0xABC)), L"0x0000000000000ABC");
}

TEST(LogFormat, StringsAreWideAndDoublesAreRounded) {
    EXPECT_EQ(
        Formatted(L"%s|%4ls|%.2s|%s|%c", L"\u00E9t\u00E9", L"ab", L"abc", static_cast<wchar_t*>(nullptr), L'\u65E5'),
        L"\u00E9t\u00E9|  ab|ab|(null)|\u65E5");
    EXPECT_EQ(Formatted(L"%lf %0.1lf %06.2f", 1.5, 12.26, -1.0), L"1.500000 12.3 -01.00");
    // The largest double has 309 digits before the point. With the sign and the point, 411
    // characters leave 100 decimals of the 999 asked for.
    EXPECT_EQ(Formatted(L"%.999f", -std::numeric_limits<double>::max()).size(), 411u);
}

TEST(LogFormat, ABadFormatEndsTheTextAndALongOneIsCut) {
    int target = 7;
    EXPECT_EQ(Formatted(L"a%nb%s", &target), L"a");
    EXPECT_EQ(target, 7);
    EXPECT_EQ(Formatted(L"a%"), L"a");
    EXPECT_EQ(Formatted(L"a%-05.I64"), L"a");
    // The text gets one element less than the capacity: five characters of six here, three padding
    // blanks of four below.
    EXPECT_EQ(Formatted<6>(L"abc%dxyz", 12345), L"abc12");
    EXPECT_EQ(Formatted<4>(L"%99999999999999d", 1), L"   ");
}
