#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Export.h"

namespace orvand::pal {

// The folder of the framework's settings, inside the user's configuration folder.
inline constexpr wchar_t kCompanyName[] = L"Orvandworks";

// The current user's settings as they are when the object is made. They are read from Orvandworks/settings.conf under
// $XDG_CONFIG_HOME, or under ~/.config without it: UTF-8 lines of the form "name = value", and comment lines that
// begin with '#'. A missing file holds no values.
class ORVAND_API Settings {
public:
    Settings();

    // Empty when the value is missing.
    std::wstring GetString(const std::wstring& name) const;
    // Nothing when the value is missing or isn't a decimal number.
    std::optional<int32_t> GetNumber(const std::wstring& name) const;

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace orvand::pal
