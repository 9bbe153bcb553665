/*
 * Writes log lines to the debugger, a log file or standard output, and to the event log, as a
 * block of shared memory directs. Loading the library opens the block named for the process, and
 * FillFromSettings supplies its contents if it is new. Log, LogF and Trace all lead to LogV, which
 * drops lines by level, formats the rest on the stack and hands them to Write. The block is
 * consulted again for each line, so a change made through another view of it takes effect without
 * reopening.
 */
#include "tracing/CTracer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>

#include "platform/LogChannels.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "tracing/CTracerSharedBlock.h"
#include "tracing/LogFormat.h"

namespace pal = orvand::pal;

namespace {

constexpr int kAlwaysLevel = 1;
constexpr int kErrorLevel = 2;
constexpr int kWarningLevel = 3;
constexpr int kInformationLevel = 6;

constexpr size_t kMaxMessageLength = 8191;
constexpr size_t kMaxFileLineBytes = 8191;
// The 1 is for the tab that LogV puts between the timestamp and the message.
constexpr size_t kMaxLineLength = tracing::kTimestampLength + 1 + kMaxMessageLength;
constexpr uint64_t kMaxLogFileBytes = 3 * 1024 * 1024;

// Another view of the block may change a field at any moment. The atomic load yields one whole
// value; relaxed order is enough because no other data is published through it.
int32_t Read(int32_t& field) { return std::atomic_ref(field).load(std::memory_order_relaxed); }

// Leaves the last element of the field as its terminator.
void Store(std::span<char16_t> field, std::wstring_view text) { pal::EncodeUtf16(text, field.first(field.size() - 1)); }

// SharedMemory runs this only for the view that creates the block; a view that joins keeps what is
// there. For a host named "demo" the settings read are "demo_Log" and "demo_Log_Level".
void FillFromSettings(std::span<std::byte> memory) {
    const pal::Settings settings;
    const std::wstring host = pal::HostProgramName();
    const std::wstring logPath = settings.GetString(host + L"_Log");

    CTracerSharedBlock block;
    // A path that was cut to fit would name some other file.
    std::array<char16_t, std::size(block.logPath) + 1> probe;
    if (!logPath.empty() && pal::EncodeUtf16(logPath, probe).size() < std::size(block.logPath)) {
        block.level = settings.GetNumber(host + L"_Log_Level").value_or(CTracer::kLibraryLevel);
        block.output = CTracerSharedBlock::kLogFile;
        Store(block.logPath, logPath);
        // This happens when the block is made, not for each line that is appended.
        pal::EmptyFileLargerThan(logPath, kMaxLogFileBytes);
    }
    Store(block.companyName, pal::kCompanyName);
    Store(block.hostName, host);
    block.dumpFlag = settings.GetNumber(L"DumpFlag").value_or(0);
    // The block is built aside and copied as bytes, because the memory is a plain buffer that
    // SharedMemory then writes to the file. Its size is the one that Open passes, that of the
    // block.
    std::memcpy(memory.data(), &block, sizeof block);
}

void AppendToLogFile(const CTracerSharedBlock& block, std::string_view text) {
    const std::u16string_view field(block.logPath, std::size(block.logPath));
    std::array<wchar_t, std::size(CTracerSharedBlock().logPath)> buffer;
    // The field is shared, so a terminator isn't taken for granted: if find returns npos, substr
    // takes the whole field and no more. Each UTF-16 element decodes to at most one wide
    // character, so the buffer suffices.
    const std::wstring_view path = pal::DecodeUtf16(field.substr(0, field.find(u'\0')), buffer);
    if (!path.empty()) pal::AppendToFile(path, text);
}

pal::EventType EventTypeOf(int level) {
    switch (level) {
        case kErrorLevel: return pal::EventType::Error;
        case kWarningLevel: return pal::EventType::Warning;
        case kInformationLevel: return pal::EventType::Information;
        default: return pal::EventType::Success;
    }
}

// A line in UTF-8 with a line break on either side, of which each output takes the one that it wants.
class EncodedLine {
public:
    EncodedLine(std::wstring_view line, bool isForFile) {
        // Apart from the file's own limit, the room is four bytes for each of kMaxLineLength
        // characters. A longer line is cut between characters, and two bytes stay free for the
        // breaks.
        const size_t room = isForFile ? kMaxFileLineBytes : m_bytes.size() - 2;
        m_length = pal::EncodeUtf8(line, std::span(m_bytes).subspan(1, room)).size();
        // For "abc" the bytes are "\nabc\n", and the three views below are "abc", "\nabc" and
        // "abc\n", all without copying.
        m_bytes[0] = m_bytes[m_length + 1] = '\n';
    }

    std::string_view Bare() const { return {&m_bytes[1], m_length}; }
    std::string_view AfterBreak() const { return {&m_bytes[0], m_length + 1}; }
    std::string_view BeforeBreak() const { return {&m_bytes[1], m_length + 1}; }

private:
    std::array<char, 4 * kMaxLineLength + 2> m_bytes;
    size_t m_length;
};

// Opens the process-wide tracer when the library is loaded and closes it when it is unloaded.
const struct TracerLifetime {
    TracerLifetime() { CTracer::Instance().Open(pal::CurrentProcessId()); }
    ~TracerLifetime() { CTracer::Instance().Close(); }
} kTracerLifetime;

}  // namespace

CTracer& CTracer::Instance() noexcept {
    // Never destroyed, since the destructors of other static objects may still log. Once closed it owns nothing.
    static union Immortal {
        Immortal() : tracer() {}
        // A union doesn't destroy its members by itself, so this empty body is what keeps the
        // tracer alive.
        ~Immortal() {}
        CTracer tracer;
    } instance;
    return instance.tracer;
}

bool CTracer::Open(uint32_t processId) noexcept {
    Close();
    try {
        return m_memory.Open(CTracerSharedBlock::NameFor(processId), sizeof(CTracerSharedBlock), FillFromSettings);
    } catch (const std::exception&) {
        return false;
    }
}

bool CTracer::Passes(int level) const noexcept {
    if (!Block()) return false;
    const int32_t limit = Read(Block()->level);
    // A limit of 3 passes levels up to 3. A limit of 6 isn't a threshold but a selection: it
    // passes 6 and 1, and drops errors and warnings.
    return limit == kInformationLevel ? level == kInformationLevel || level == kAlwaysLevel : level <= limit;
}

void CTracer::Log(int level, const wchar_t* text) const noexcept {
    // The text goes in as an argument, so percent signs in it aren't taken for format specifiers.
    if (text) LogF(level, L"%s", text);
}

void CTracer::LogF(int level, const wchar_t* format, ...) const noexcept {
    va_list arguments;
    va_start(arguments, format);
    LogV(level, format, arguments);
    va_end(arguments);
}

void CTracer::LogV(int level, const wchar_t* format, va_list arguments) const noexcept {
    // The level is tested before formatting, so a dropped line costs little.
    if (!format || !Passes(level)) return;
    std::array<wchar_t, kMaxLineLength + 1> buffer;
    tracing::TextWriter line(buffer);
    line.AppendTimestamp();
    line.Append(L"\t");
    line.FormatV(format, arguments);
    Write(line.Text(), level);
}

void CTracer::Write(const wchar_t* line, int level) const noexcept {
    // The level is tested again because it may have changed since LogV looked, and because the
    // block must exist before it is dereferenced.
    if (!line || !Passes(level)) return;
    CTracerSharedBlock& block = *Block();
    // Read once, so that the line is encoded for the same output that the switch chooses, even if
    // the field changes in between.
    const int32_t output = Read(block.output);
    const EncodedLine encoded(line, output == CTracerSharedBlock::kLogFile);
    switch (output) {
        case CTracerSharedBlock::kDebugger: pal::WriteToDebugger(encoded.AfterBreak()); break;
        case CTracerSharedBlock::kLogFile: AppendToLogFile(block, encoded.AfterBreak()); break;
        case CTracerSharedBlock::kStandardOutput: pal::WriteToStandardOutput(encoded.BeforeBreak()); break;
        default: break;
    }
    // The event log is independent of the output above and is written even when that is none of
    // the three. Lines of kLibraryLevel, which include those from Trace, stay out of it.
    if (Read(block.eventLogOff) == 0 && level != kLibraryLevel)
        pal::WriteToEventLog("OrvandEventTracer", EventTypeOf(level), encoded.Bare());
}

void Trace(const wchar_t* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    CTracer::Instance().LogV(CTracer::kLibraryLevel, format, arguments);
    va_end(arguments);
}
