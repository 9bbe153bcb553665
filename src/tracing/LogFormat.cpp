/*
 * Expands a printf-like format into a fixed buffer. TextWriter::FormatV makes a Formatter for one
 * pass, whose Run copies literal text up to a percent sign, reads the field and then converts it.
 * Conversions that take an argument all end in WritePadded, which hands blanks, prefix, zeros and
 * body to the TextWriter. Arguments are fetched in the order of the format (a star width, a star
 * precision, then the value), so ReadField has to finish before Convert starts. Only the append
 * methods watch the room left in the buffer.
 */
#include "tracing/LogFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/Clock.h"

namespace tracing {
namespace {

// Widths and precisions stop growing here, far beyond the length of any line.
constexpr int kMaxCount = 1 << 20;
// Keeps the digits within kMaxNumberLength: the largest double has 309 digits before the point, so
// with a sign, the point and 100 decimals it takes 411 characters.
constexpr int kMaxFloatPrecision = 100;
// Holds the largest double, written out in full at the largest precision.
constexpr size_t kMaxNumberLength = 512;

// What stands between a percent sign and its conversion letter.
struct Field {
    bool alignLeft = false;
    // Has no effect together with alignLeft, nor on strings and characters.
    bool padWithZeros = false;
    bool withPrefix = false;
    bool is64Bits = false;
    size_t width = 0;
    // The longest length of a string, the least number of digits of an integer or the decimals of
    // a float. Empty if none was given.
    std::optional<size_t> precision;
};

// One pass over a format and its arguments.
class Formatter {
public:
    Formatter(TextWriter& writer, std::wstring_view format, va_list arguments) : m_writer(writer), m_rest(format) {
        // A va_list may be an array type, which can't be assigned, hence va_copy. The destructor's
        // va_end belongs to this copy.
        va_copy(m_arguments, arguments);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { va_end(m_arguments); }

    // Without a further percent sign the literal is all that remains, and Skip then ends the loop.
    // An unknown conversion ends it too, so the rest of the format isn't written.
    void Run() {
        do {
            const std::wstring_view literal = m_rest.substr(0, m_rest.find(L'%'));
            m_writer.Append(literal);
            m_rest.remove_prefix(literal.size());
        } while (Skip(L"%") && Convert(ReadField()));
    }

private:
    bool Skip(std::wstring_view text) {
        if (!m_rest.starts_with(text)) return false;
        m_rest.remove_prefix(text.size());
        return true;
    }

    // Without digits the count is 0, so "%.f" has precision 0. Stopping at kMaxCount in each step
    // keeps count * 10 within an int, and the clamp on a star argument keeps ReadField's std::abs
    // away from INT_MIN, which has no positive counterpart.
    int ReadCount() {
        if (Skip(L"*")) return std::clamp(va_arg(m_arguments, int), -kMaxCount, kMaxCount);
        int count = 0;
        for (; !m_rest.empty() && m_rest[0] >= L'0' && m_rest[0] <= L'9'; m_rest.remove_prefix(1))
            count = std::min(count * 10 + (m_rest[0] - L'0'), kMaxCount);
        return count;
    }

    Field ReadField() {
        // Flags come before the width, so in "%05d" the 0 is a flag and the 5 the width, while in
        // "%10d" the 0 stays a digit.
        const std::wstring_view flags = m_rest.substr(0, m_rest.find_first_not_of(L"-0#"));
        m_rest.remove_prefix(flags.size());
        const auto has = [&](wchar_t flag) { return flags.find(flag) != flags.npos; };
        const int width = ReadCount();
        Field field{.alignLeft = has(L'-') || width < 0,
                    .padWithZeros = has(L'0'),
                    .withPrefix = has(L'#'),
                    .width = static_cast<size_t>(std::abs(width))};
        // A negative precision, which only a star can bring, counts as none.
        if (const int precision = Skip(L".") ? ReadCount() : -1; precision >= 0) field.precision = precision;
        // "ll" is tried before "l"; otherwise "%lld" would leave an l as its conversion letter and
        // end the text.
        field.is64Bits = Skip(L"I64") || Skip(L"ll") || Skip(L"z");
        if (!field.is64Bits) Skip(L"l");
        return field;
    }

    // False for a conversion that isn't known.
    bool Convert(const Field& field) {
        if (m_rest.empty()) return false;
        const wchar_t letter = m_rest[0];
        m_rest.remove_prefix(1);
        switch (letter) {
            case L'%': m_writer.Append(L"%"); return true;
            case L's': WriteString(field); return true;
            case L'c': WriteCharacter(field); return true;
            case L'd':
            case L'i': WriteSigned(field); return true;
            case L'u': WriteInteger(field, L"", NextUnsigned(field), 10, false); return true;
            case L'x': WriteInteger(field, field.withPrefix ? L"0x" : L"", NextUnsigned(field), 16, false); return true;
            case L'X': WriteInteger(field, field.withPrefix ? L"0X" : L"", NextUnsigned(field), 16, true); return true;
            case L'p': WritePointer(field); return true;
            case L'f': WriteFloat(field, std::chars_format::fixed); return true;
            case L'e': WriteFloat(field, std::chars_format::scientific); return true;
            case L'g': WriteFloat(field, std::chars_format::general); return true;
            default: return false;
        }
    }

    // 32 bits are widened without a sign, so %x of -1 gives ffffffff and not sixteen digits.
    uint64_t NextUnsigned(const Field& field) {
        return field.is64Bits ? va_arg(m_arguments, uint64_t) : va_arg(m_arguments, uint32_t);
    }

    void WriteString(const Field& field) {
        const wchar_t* text = va_arg(m_arguments, const wchar_t*);
        if (!text) text = L"(null)";
        // The precision is tested before the character is read, so "%.4s" can print four
        // characters that have no terminator.
        size_t length = 0;
        while (length < field.precision.value_or(SIZE_MAX) && text[length] != L'\0') ++length;
        WritePadded(field, L"", 0, {text, length});
    }

    void WriteCharacter(const Field& field) {
        const auto character = static_cast<wchar_t>(va_arg(m_arguments, int));
        // A null character gives an empty body, as it would end the line early. The width is still
        // filled.
        WritePadded(field, L"", 0, {&character, character == L'\0' ? 0u : 1u});
    }

    void WriteSigned(const Field& field) {
        const int64_t value = field.is64Bits ? va_arg(m_arguments, int64_t) : va_arg(m_arguments, int32_t);
        // Negating the unsigned bits also works for the smallest int64_t, whose magnitude doesn't
        // fit the signed type.
        const auto bits = static_cast<uint64_t>(value);
        WriteInteger(field, value < 0 ? L"-" : L"", value < 0 ? 0 - bits : bits, 10, false);
    }

    void WritePointer(Field field) {
        // Two digits for each byte, replacing any precision in the format.
        field.precision = 2 * sizeof(void*);
        const auto address = reinterpret_cast<uintptr_t>(va_arg(m_arguments, const void*));
        WriteInteger(field, field.withPrefix ? L"0x" : L"", address, 16, true);
    }

    void WriteInteger(const Field& field, std::wstring_view prefix, uint64_t value, int base, bool upperCase) {
        // The largest uint64_t has 20 decimal digits. A base below 10 would need more.
        std::array<char, 20> digits;
        char* const end = std::to_chars(digits.begin(), digits.end(), value, base).ptr;
        WriteNumber(field, prefix, {digits.begin(), end}, field.precision.value_or(0), upperCase);
    }

    void WriteFloat(const Field& field, std::chars_format style) {
        const int precision = std::min(static_cast<int>(field.precision.value_or(6)), kMaxFloatPrecision);
        std::array<char, kMaxNumberLength> digits;
        char* const end =
            std::to_chars(digits.begin(), digits.end(), va_arg(m_arguments, double), style, precision).ptr;
        // The sign moves into the prefix so that zeros go after it: "%06.1f" of -1.5 gives
        // "-001.5".
        const bool isNegative = digits[0] == '-';
        WriteNumber(field, isNegative ? L"-" : L"", {digits.begin() + isNegative, end}, 0, false);
    }

    void WriteNumber(const Field& field, std::wstring_view prefix, std::string_view digits, size_t minDigits,
                     bool upperCase) {
        std::array<wchar_t, kMaxNumberLength> wide;
        std::ranges::transform(digits, wide.begin(), [=](char c) { return upperCase && c >= 'a' ? c - 'a' + 'A' : c; });
        // The prefix counts toward the width: "%#010x" of 255 leaves 8 digits, thus six zeros and
        // "ff" after "0x". The comparison keeps the unsigned subtraction from wrapping.
        if (field.padWithZeros && !field.alignLeft && field.width > prefix.size())
            minDigits = std::max(minDigits, field.width - prefix.size());
        WritePadded(field, prefix, minDigits - std::min(minDigits, digits.size()), {wide.data(), digits.size()});
    }

    void WritePadded(const Field& field, std::wstring_view prefix, size_t zeros, std::wstring_view body) {
        // Blanks go outside the prefix and zeros inside it. A body longer than the width gets no
        // blanks and isn't cut.
        const size_t blanks = field.width - std::min(field.width, prefix.size() + zeros + body.size());
        if (!field.alignLeft) m_writer.AppendRepeated(L' ', blanks);
        m_writer.Append(prefix);
        m_writer.AppendRepeated(L'0', zeros);
        m_writer.Append(body);
        if (field.alignLeft) m_writer.AppendRepeated(L' ', blanks);
    }

    TextWriter& m_writer;
    std::wstring_view m_rest;
    va_list m_arguments;
};

}  // namespace

void TextWriter::Append(std::wstring_view text) noexcept {
    // Room() sets one place aside for the terminator, so m_length stays a valid index even when
    // the buffer is full.
    m_length += text.copy(&m_buffer[m_length], Room());
    m_buffer[m_length] = L'\0';
}

void TextWriter::AppendRepeated(wchar_t character, size_t count) noexcept {
    count = std::min(count, Room());
    std::fill_n(&m_buffer[m_length], count, character);
    m_length += count;
    m_buffer[m_length] = L'\0';
}

void TextWriter::AppendTimestamp() noexcept {
    const orvand::pal::LocalTime now = orvand::pal::CurrentLocalTime();
    // Must come out as long as the sample in kTimestampLength, so a change here needs one there.
    Format(L"[%04d-%02d-%02dT%02d:%02d:%02d:%03d]: ", now.year, now.month, now.day, now.hour, now.minute, now.second,
           now.millisecond);
}

void TextWriter::Format(const wchar_t* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void TextWriter::FormatV(const wchar_t* format, va_list arguments) noexcept {
    if (format) Formatter(*this, format, arguments).Run();
}

}  // namespace tracing
