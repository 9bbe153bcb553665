/*
 * Gives a test a temporary directory and, built on it, a settings folder that is found through an
 * environment variable. ScratchSettings writes its file before it sets the variable, and puts the
 * old value back before its directory goes, since members are destroyed after the destructor's
 * body.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace support {

// A new, empty directory that is removed with all it holds.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string path = std::filesystem::temp_directory_path() / "orvand-test-XXXXXX";
        // mkdtemp writes the real name over the X's, so it needs a writable string.
        if (!mkdtemp(path.data())) throw std::runtime_error("Can't create " + path);
        m_path = path;
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        // With an error code, remove_all reports failure without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Stands in for the user's settings while it lives.
class ScratchSettings {
public:
    explicit ScratchSettings(const std::string& text) {
        std::filesystem::create_directory(m_folder.Path() / "Orvandworks");
        std::ofstream(m_folder.Path() / "Orvandworks" / "settings.conf") << text;
        // Copied at once, because setenv may invalidate the pointer. An unset variable leaves
        // m_previous empty and is unset again at the end.
        if (const char* previous = std::getenv(kVariable)) m_previous = previous;
        setenv(kVariable, m_folder.Path().c_str(), 1);
    }
    ~ScratchSettings() { m_previous ? setenv(kVariable, m_previous->c_str(), 1) : unsetenv(kVariable); }

private:
    static constexpr char kVariable[] = "XDG_CONFIG_HOME";

    ScratchDirectory m_folder;
    std::optional<std::string> m_previous;
};

}  // namespace support
