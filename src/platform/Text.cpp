/*
 * Converts text between UTF-32 wide strings, UTF-8 and UTF-16, one character at a time. Utf8Of and
 * DecodeFirst hold the UTF-8 rules, and the functions that return strings and those that fill
 * buffers are loops around them. Malformed input never fails: undecodable bytes travel as escaped
 * values, and other invalid values are replaced on encoding.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/Opal.h"

namespace orvand::pal {
namespace {

// A wide character is cast straight to char32_t and back, which needs one element to hold any
// character.
static_assert(sizeof(wchar_t) == 4);

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;

// Clearing the low ten bits leaves the start of the surrogate block: 0xD83D becomes 0xD800.
constexpr bool IsHighSurrogate(char32_t c) { return (c & ~0x3FFu) == kHighSurrogates; }
constexpr bool IsLowSurrogate(char32_t c) { return (c & ~0x3FFu) == kLowSurrogates; }
constexpr bool IsCharacter(char32_t c) { return c <= kLastCharacter && !IsHighSurrogate(c) && !IsLowSurrogate(c); }
constexpr bool IsEscapedByte(char32_t c) { return c >= kLowSurrogates + 0x80 && c <= kLowSurrogates + 0xFF; }

constexpr size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < kFirstSupplementary ? 3 : 4; }

// The result points into `bytes`, so it holds only until the next call with the same array.
std::string_view Utf8Of(char32_t c, std::array<char, 4>& bytes) {
    if (c < 0x80 || IsEscapedByte(c)) {
        // An escaped byte carries its value in the low eight bits: 0xDCE9 becomes the byte 0xE9
        // again.
        bytes[0] = static_cast<char>(c & 0xFF);
        return {bytes.data(), 1};
    }
    if (!IsCharacter(c)) c = kReplacement;
    const size_t length = Utf8Length(c);
    // Fills the trailing bytes from the last to the first, six bits each; what is left of c goes
    // into the lead byte below. U+20AC has length 3 and gives 0xAC, 0x82 and then 0xE2.
    for (size_t i = length - 1; i > 0; --i, c >>= 6) bytes[i] = static_cast<char>(0x80 | (c & 0x3F));
    bytes[0] = static_cast<char>((0xFF00 >> length) | c);
    return {bytes.data(), length};
}

struct Decoded {
    char32_t character;
    size_t length;
};

// The text must not be empty. At least one byte is consumed, so a caller's loop always advances.
Decoded DecodeFirst(std::string_view text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead < 0x80) return {lead, 1};

    const Decoded escaped{kLowSurrogates + lead, 1};
    // The leading one bits of the lead byte give the length: 0xE2 has three. A stray continuation
    // byte has one and is escaped.
    const auto length = static_cast<size_t>(std::countl_one(lead));
    if (length < 2 || length > 4 || length > text.size()) return escaped;
    char32_t c = lead & (0x7F >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80) return escaped;
        c = (c << 6) | (byte & 0x3F);
    }
    // The length must be the shortest possible one. 0xC0 0x80 decodes to 0, which needs one byte,
    // so it is escaped; otherwise it would encode back to different bytes.
    return IsCharacter(c) && Utf8Length(c) == length ? Decoded{c, length} : escaped;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string result;
    result.reserve(text.size());
    std::array<char, 4> bytes;
    for (const wchar_t c : text) result += Utf8Of(static_cast<char32_t>(c), bytes);
    return result;
}

std::wstring FromUtf8(std::string_view text) {
    std::wstring result;
    result.reserve(text.size());
    while (!text.empty()) {
        const Decoded first = DecodeFirst(text);
        result += static_cast<wchar_t>(first.character);
        text.remove_prefix(first.length);
    }
    return result;
}

std::wstring ToUCS2(const char* text, unsigned /*codePage*/) { return FromUtf8(text ? text : ""); }

std::string_view EncodeUtf8(std::wstring_view text, std::span<char> buffer) noexcept {
    size_t used = 0;
    std::array<char, 4> bytes;
    for (const wchar_t c : text) {
        const std::string_view sequence = Utf8Of(static_cast<char32_t>(c), bytes);
        // Stops instead of skipping, so that the output is an unbroken beginning of the text and
        // never ends inside a character.
        if (sequence.size() > buffer.size() - used) break;
        used += sequence.copy(buffer.data() + used, sequence.size());
    }
    return {buffer.data(), used};
}

std::u16string_view EncodeUtf16(std::wstring_view text, std::span<char16_t> buffer) noexcept {
    size_t used = 0;
    for (const wchar_t wide : text) {
        auto c = static_cast<char32_t>(wide);
        if (!IsCharacter(c) && !IsEscapedByte(c)) c = kReplacement;
        const bool isPair = c >= kFirstSupplementary;
        if (used + (isPair ? 2 : 1) > buffer.size()) break;
        if (isPair) {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D. The lower ten bits
            // aren't changed by that subtraction, so the next line takes them from c itself and
            // gets 0xDE00.
            buffer[used++] = static_cast<char16_t>(kHighSurrogates + ((c - kFirstSupplementary) >> 10));
            c = kLowSurrogates + (c & 0x3FF);
        }
        buffer[used++] = static_cast<char16_t>(c);
    }
    return {buffer.data(), used};
}

std::wstring_view DecodeUtf16(std::u16string_view text, std::span<wchar_t> buffer) noexcept {
    size_t used = 0;
    for (size_t i = 0; i < text.size() && used < buffer.size(); ++i) {
        char32_t c = text[i];
        // A surrogate without its partner passes through unchanged, which also brings back the
        // escaped bytes that EncodeUtf16 let through.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            c = kFirstSupplementary + ((c - kHighSurrogates) << 10) + (text[++i] - kLowSurrogates);
        buffer[used++] = static_cast<wchar_t>(c);
    }
    return {buffer.data(), used};
}

}  // namespace orvand::pal
