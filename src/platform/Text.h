#pragma once

// Conversions between wide strings (UTF-32), UTF-8 and UTF-16 that don't depend on the locale.
//
// File names are bytes and need not be UTF-8. A byte that isn't decodes to one of U+DC80 to U+DCFF and encodes back to
// itself, so every name survives the round trip. Any other value that is no character encodes as U+FFFD.

#include <span>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace orvand::pal {

ORVAND_API std::string ToUtf8(std::wstring_view text);
ORVAND_API std::wstring FromUtf8(std::string_view text);

// These don't allocate. They convert as many whole characters as fit, add no terminator and return what they wrote.
ORVAND_API std::string_view EncodeUtf8(std::wstring_view text, std::span<char> buffer) noexcept;
ORVAND_API std::u16string_view EncodeUtf16(std::wstring_view text, std::span<char16_t> buffer) noexcept;
ORVAND_API std::wstring_view DecodeUtf16(std::u16string_view text, std::span<wchar_t> buffer) noexcept;

}  // namespace orvand::pal
