/*
 * Loads the user's settings file into a map of UTF-8 names and values when a Settings object is
 * made, and answers lookups from that map alone. Later edits of the file show only in a new
 * object. Without a usable folder or file the map stays empty and nothing is reported.
 */
#include "platform/Settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/Text.h"

namespace orvand::pal {
namespace {

// Empty when the environment names none. A relative path doesn't count.
std::string ConfigurationFolder() {
    // secure_getenv returns null in a program that runs with raised privileges, such as a
    // set-user-ID one, so there the environment doesn't choose the file.
    if (const char* folder = secure_getenv("XDG_CONFIG_HOME"); folder && *folder == '/') return folder;
    if (const char* home = secure_getenv("HOME"); home && *home == '/') return std::string(home) + "/.config";
    return {};
}

std::string Trimmed(const std::string& text) {
    constexpr char kBlanks[] = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == text.npos ? std::string() : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

Settings::Settings() {
    const std::string folder = ConfigurationFolder();
    if (folder.empty()) return;

    std::ifstream file(folder + "/" + ToUtf8(kCompanyName) + "/settings.conf");
    for (std::string line; std::getline(file, line);) {
        const size_t equals = line.find('=');
        const std::string name = Trimmed(line.substr(0, equals));
        // Only the first '=' separates: "a = b=c" stores "b=c" under "a". A repeated name keeps
        // its last value.
        if (equals != line.npos && !name.starts_with('#')) m_values[name] = Trimmed(line.substr(equals + 1));
    }
}

std::wstring Settings::GetString(const std::wstring& name) const {
    const auto value = m_values.find(ToUtf8(name));
    return value == m_values.end() ? std::wstring() : FromUtf8(value->second);
}

std::optional<int32_t> Settings::GetNumber(const std::wstring& name) const {
    const std::string text = ToUtf8(GetString(name));
    const char* const last = text.data() + text.size();
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), last, number);
    // "12 px" is refused because parsing stops before the end, and so is a number outside the
    // int32_t range.
    if (error != std::errc() || end != last) return std::nullopt;
    return number;
}

}  // namespace orvand::pal
