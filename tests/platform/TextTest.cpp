/*
 * Checks the conversions between wide strings, UTF-8 and UTF-16, both those that return strings
 * and those that fill a caller's buffer. Wide characters are taken to hold a whole code point, as
 * on Linux.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/Opal.h"
#include "platform/Text.h"

using namespace orvand::pal;

// The characters sit at the edges where the UTF-8 length changes: U+007F takes one byte, U+0080
// two, U+0800 three and U+10000 four.
TEST(Text, ConvertsCharactersOfEveryLength) {
    const std::wstring wide = L"\x7F\x80\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
    const std::string bytes = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(ToUtf8(wide), bytes);
    EXPECT_EQ(FromUtf8(bytes), wide);
    EXPECT_EQ(ToUCS2(bytes.c_str(), 0), wide);
    EXPECT_EQ(ToUCS2(nullptr, 0), L"");

    std::array<char16_t, 16> units;
    std::array<wchar_t, 16> back;
    const std::u16string_view utf16 = EncodeUtf16(wide, units);
    EXPECT_TRUE(utf16 == u"\x7F\x80\u07FF\u0800\uFFFF\U00010000\U0010FFFF");
    EXPECT_EQ(DecodeUtf16(utf16, back), wide);
}

TEST(Text, NamesThatAreNotUtf8SurviveTheRoundTrip) {
    // Latin-1, a cut sequence, an overlong slash, a surrogate, and a value beyond the last character.
    for (const std::string name : {"caf\xE9.png", "\xE2\x82", "\xC0\xAF", "\xED\xB2\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(ToUtf8(FromUtf8(name)), name);
    // Wide values that are no characters become one U+FFFD each.
    EXPECT_EQ(ToUtf8(std::wstring{0xD800, 0x110000, -1}), "\uFFFD\uFFFD\uFFFD");
}

// After "a" two bytes remain but the euro sign needs three, and one unit remains but the emoji
// needs a surrogate pair.
TEST(Text, AShortBufferTakesWholeCharactersOnly) {
    std::array<char, 3> bytes;
    EXPECT_EQ(EncodeUtf8(L"a\u20ACb", bytes), "a");
    std::array<char16_t, 2> units;
    EXPECT_TRUE(EncodeUtf16(L"a\U0001F600", units) == u"a");
}
