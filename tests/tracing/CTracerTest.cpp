/*
 * Exercises the tracer from outside: a test sets up a captured log or scratch settings, writes
 * through Trace, CTracerScope or a CTracer, and compares the text, file or shared block that
 * results. Tests with a LogCapture steer the tracer by changing fields of the shared block between
 * writes. The last two open CTracer objects of their own under an unused process id, which keeps
 * their block apart from this process's own. Locals go in reverse order, so a scratch directory is
 * declared before whatever writes into it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <syslog.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/ScratchDirectory.h"
#include "tracing/CTracer.h"
#include "tracing/CTracerScope.h"

namespace fs = std::filesystem;
namespace pal = orvand::pal;
using testing::MatchesRegex;

namespace {

const std::string kStamp = R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}\]: )";

// The id of no real process, and of no other run of these tests.
uint32_t UnusedProcessId() { return pal::CurrentProcessId() + 0x40000000; }

// Returns a copy, since the mapping object is local to this function. The callback given to Open
// does nothing, so looking at a block puts nothing into it.
CTracerSharedBlock BlockOf(uint32_t processId) {
    pal::SharedMemory memory;
    if (!memory.Open(CTracerSharedBlock::NameFor(processId), sizeof(CTracerSharedBlock), [](auto) {}))
        throw std::runtime_error("No block");
    return *static_cast<CTracerSharedBlock*>(memory.Data());
}

}  // namespace

TEST(CTracer, WritesMessagesAndScopesToTheFile) {
    support::LogCapture log;
    {
        // The inner braces end the scope before the log is read, because its closing line with the
        // duration is written on destruction.
        const CTracerScope scope(L"Page %ld", 3);
        Trace(L"caf\u00E9 %s", L"100%");
        // Log takes its text as it is, so %d stays; a null text leaves no line.
        CTracer::Instance().Log(4, L"50%d");
        CTracer::Instance().Log(4, nullptr);
    }
    EXPECT_THAT(log.Text(), MatchesRegex("\n" + kStamp + "< Page 3 >\n" + kStamp + "\tcaf\u00E9 100%\n" + kStamp +
                                         "\t50%d\n" + kStamp + "</Page 3  duration=[0-9]+\\.[0-9] ms>"));
}

TEST(CTracer, FiltersByTheLevelOfTheMoment) {
    // A limit lets through its own level and those below it, except 6, which lets through just 1
    // and 6.
    const std::pair<int, std::string> cases[] = {{0, ""}, {3, "123"}, {4, "1234"}, {6, "16"}, {7, "1234567"}};
    for (const auto& [limit, expected] : cases) {
        support::LogCapture log;
        log.Block().level = limit;
        for (int level = 1; level <= 7; ++level) CTracer::Instance().Write(std::to_wstring(level).c_str(), level);
        std::string text = log.Text();
        std::erase(text, '\n');
        EXPECT_EQ(text, expected) << "at level " << limit;
    }
}

TEST(CTracer, CutsLongLines) {
    support::LogCapture log;
    const std::wstring text(10000, L'\u20AC');
    Trace(L"%s", text.c_str());
    // A break, 28 bytes of timestamp and tab, and as many whole characters as 8191 bytes hold.
    EXPECT_EQ(log.Text().size(), 1 + 28 + 2721 * 3);

    // The file's limit counts bytes, but here 8191 characters of three bytes each come through,
    // after the stamp and tab and before a closing break.
    log.Block().output = CTracerSharedBlock::kStandardOutput;
    testing::internal::CaptureStdout();
    Trace(L"%s", text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 28 + 8191 * 3 + 1);
}

TEST(CTracer, WritesToTheDebuggerAndTheEventLog) {
    support::LogCapture log;
    log.Block().output = CTracerSharedBlock::kDebugger;
    openlog("test", LOG_PERROR, LOG_USER);
    testing::internal::CaptureStderr();
    CTracer::Instance().Write(L"off", 2);
    log.Block().eventLogOff = 0;
    CTracer::Instance().Write(L"ordinary", 4);
    log.Block().output = CTracerSharedBlock::kNone;
    CTracer::Instance().Write(L"error %s", 2);
    // With a mask for warnings alone, the level 2 message vanishes and the level 3 one appears, so
    // the two levels must carry different syslog priorities.
    const int mask = setlogmask(LOG_MASK(LOG_WARNING));
    CTracer::Instance().Write(L"masked error", 2);
    CTracer::Instance().Write(L"warning", 3);
    setlogmask(mask);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\noff\nordinarytest: OrvandEventTracer: error %s\ntest: OrvandEventTracer: warning\n");
    closelog();
}

TEST(CTracer, ReadsAPathWithoutTerminatorWithinItsField) {
    const support::ScratchDirectory scratch;
    support::LogCapture log;
    std::string path = scratch.Path() / "";
    // Pads the path to the full length of the field, which leaves no room for a terminating zero.
    path.resize(std::size(log.Block().logPath), 'x');
    std::ranges::copy(path, log.Block().logPath);
    log.Block().hostName[0] = u'y';
    Trace(L"line");
    EXPECT_TRUE(fs::exists(path));
}

TEST(CTracer, LinesOfThreadsDontMix) {
    support::LogCapture log;
    {
        // The threads join when the vector goes, so all 4 * 25 = 100 lines are written before the
        // text is read.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([] {
                for (int line = 0; line < 25; ++line) Trace(L"line");
            });
    }
    EXPECT_THAT(log.Text(), MatchesRegex("(\n" + kStamp + "\tline){100}"));
}

TEST(CTracer, TheFirstModuleFillsTheBlockFromTheSettings) {
    const support::ScratchDirectory scratch;
    const std::string file = scratch.Path() / "log.txt";
    const support::ScratchSettings settings("tracing_tests_Log=" + file + "\ntracing_tests_Log_Level=3\nDumpFlag=5\n");
    CTracer first;
    ASSERT_TRUE(first.Open(UnusedProcessId()));
    const CTracerSharedBlock block = BlockOf(UnusedProcessId());
    EXPECT_EQ(block.level, 3);
    EXPECT_EQ(block.eventLogOff, 1);
    EXPECT_EQ(block.dumpFlag, 5);
    EXPECT_EQ(std::u16string(block.hostName), u"tracing_tests");
    EXPECT_EQ(std::u16string(block.companyName), u"Orvandworks");

    const support::ScratchSettings withoutPath("tracing_tests_Log_Level=4\n");
    CTracer second;
    ASSERT_TRUE(second.Open(UnusedProcessId()));
    second.Write(L"heard", 3);
    // A break and five letters: second writes to the path that first put into the block, though
    // its own settings name none.
    EXPECT_EQ(fs::file_size(file), 6u);

    first.Close();
    EXPECT_FALSE(first.Passes(1));
    ASSERT_TRUE(second.Open(UnusedProcessId()));
    EXPECT_FALSE(second.Passes(1));
}

TEST(CTracer, EmptiesALogOfMoreThanThreeMebibytes) {
    const support::ScratchDirectory scratch;
    const std::string file = scratch.Path() / "log.txt";
    const support::ScratchSettings settings("tracing_tests_Log=" + file);
    std::ofstream{file};
    // 0x300000 bytes are exactly 3 MiB and stay; one byte more, and Open empties the file.
    for (const auto& [before, after] : {std::pair{0x300000u, 0x300000u}, {0x300001u, 0u}}) {
        fs::resize_file(file, before);
        CTracer tracer;
        ASSERT_TRUE(tracer.Open(UnusedProcessId()));
        EXPECT_EQ(fs::file_size(file), after);
        EXPECT_TRUE(tracer.Passes(4) && !tracer.Passes(5));
    }
}
