#include "platform/LogChannels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>

#include <cstdio>
#include <tuple>

#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

namespace orvand::pal {
namespace {

int PriorityOf(EventType type) {
    switch (type) {
        case EventType::Error: return LOG_ERR;
        case EventType::Warning: return LOG_WARNING;
        case EventType::Information: return LOG_INFO;
        case EventType::Success: break;
    }
    return LOG_NOTICE;
}

}  // namespace

void WriteToDebugger(std::string_view text) noexcept { WriteAll(STDERR_FILENO, text.data(), text.size()); }

// Through the C stream, so that the line keeps its place among what the host prints.
void WriteToStandardOutput(std::string_view text) noexcept {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The source goes into the message because openlog() would rename the host's own messages too.
void WriteToEventLog(const char* source, EventType type, std::string_view text) noexcept {
    syslog(LOG_USER | PriorityOf(type), "%s: %.*s", source, static_cast<int>(text.size()), text.data());
}

void AppendToFile(std::wstring_view path, std::string_view text) noexcept {
    const FileDescriptor file(open(NativePath(path).Get(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (file) WriteAll(file.Get(), text.data(), text.size());
}

void EmptyFileLargerThan(std::wstring_view path, uint64_t limitBytes) noexcept {
    const NativePath nativePath(path);
    struct stat status {};
    if (stat(nativePath.Get(), &status) == 0 && static_cast<uint64_t>(status.st_size) > limitBytes)
        std::ignore = truncate(nativePath.Get(), 0);
}

}  // namespace orvand::pal
