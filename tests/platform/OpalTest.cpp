/*
 * Tests the platform layer: path handling, temporary files, loading of modules, settings, the
 * clock and memory figures. Most calls write wide text into a buffer of the caller and report
 * success as a bool, so the tests check both, including buffers that are too short. Several tests
 * touch state that belongs to the whole process or the disk, such as the working directory, the
 * settings file and the address space limit, and put it back or keep it within a scope.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <thread>

#include "platform/MemoryStatus.h"
#include "platform/Opal.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/ScratchDirectory.h"

using namespace orvand::pal;
namespace fs = std::filesystem;

namespace {

std::wstring Wide(const fs::path& path) { return FromUtf8(path.native()); }

}  // namespace

TEST(Paths, AreTakenApart) {
    const struct {
        const wchar_t *path, *directory, *name, *extension;
    } cases[] = {
        {L"/scans/page.1.png", L"/scans", L"page.1", L".png"},
        {L"/page", L"/", L"page", L""},
        {L"v1.2/page", L"v1.2", L"page", L""},
        {L".hidden", L"", L".hidden", L""},
        {nullptr, L"", L"", L""},
    };
    // A dot counts as the start of an extension only inside the last part of the path and not at
    // its beginning. A null path succeeds with three empty pieces.
    for (const auto& c : cases) {
        wchar_t piece[32];
        EXPECT_TRUE(opal_Path_GetDirectoryName(c.path, 32, piece));
        EXPECT_STREQ(piece, c.directory);
        EXPECT_TRUE(opal_Path_GetFileNameWithoutExtension(c.path, 32, piece));
        EXPECT_STREQ(piece, c.name);
        EXPECT_TRUE(opal_Path_GetExtension(c.path, 32, piece));
        EXPECT_STREQ(piece, c.extension);
    }
}

TEST(Paths, AreBuiltInPlaceAndNeverCutShort) {
    // The buffer is both source and target. "/scan/a.png" has 11 characters and fills it exactly
    // with its terminator; ".jpeg" would need one more, so the call fails and empties the buffer.
    // The extension may be given with or without its dot.
    wchar_t path[12] = L"a.tmp";
    EXPECT_TRUE(opal_Path_ChangeExtension(path, L"png", 12, path));
    EXPECT_TRUE(opal_Path_Combine(L"/scan", path, 12, path));
    EXPECT_STREQ(path, L"/scan/a.png");
    EXPECT_FALSE(opal_Path_ChangeExtension(path, L".jpeg", 12, path));
    EXPECT_STREQ(path, L"");
}

TEST(TempFiles, AreNewPrivateAndCreatedUnderTheirFinalName) {
    const support::ScratchDirectory scratch;
    // The name is not plain ASCII, so the conversions between wide text and UTF-8 are exercised
    // too.
    const fs::path directory = scratch.Path() / "\u00FCber";
    fs::create_directory(directory);
    const OrvandTempFileManager manager(Wide(directory).c_str());

    wchar_t first[260];
    wchar_t second[260];
    ASSERT_TRUE(manager.MakeTempFile(260, first, L"epi", L"png"));
    ASSERT_TRUE(manager.MakeTempFile(260, second, L"epi", L"png"));
    EXPECT_STRNE(first, second);
    const fs::path file = ToUtf8(first);
    EXPECT_TRUE(file.filename().native().starts_with("epi"));
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(opal_File_Exists(first));
    EXPECT_TRUE(opal_File_Delete(first) && opal_File_Delete(second));
    EXPECT_FALSE(opal_File_Exists(first));

    // Eight characters cannot hold the path. The failed call must leave no file behind, which the
    // check for an empty directory shows, as the first two files are already deleted.
    EXPECT_FALSE(manager.MakeTempFile(8, first, L"epi", L"png"));
    EXPECT_TRUE(fs::is_empty(directory));
    EXPECT_FALSE(OrvandTempFileManager(Wide(directory / "missing").c_str()).MakeTempFile(260, first, L"epi", L"png"));
}

TEST(Modules, AreLoadedFromTheGivenDirectoryOnly) {
    const fs::path path = TEST_MODULE_PATH;
    const std::wstring name = Wide(path.filename());
    const fs::path workingDirectory = fs::current_path();
    // The module now lies in the working directory, where a search that fell back to it would
    // succeed. Even "." is refused, and so is a full path passed as the name.
    fs::current_path(path.parent_path());
    for (const wchar_t* directory : {L"", L".", L"/", static_cast<const wchar_t*>(nullptr)})
        EXPECT_EQ(opal_LoadLibraryW(name.c_str(), directory), nullptr);
    EXPECT_EQ(opal_LoadLibraryW(Wide(path).c_str(), L"/"), nullptr);
    // The working directory is shared by the whole process, so it is set back for the tests that
    // follow.
    fs::current_path(workingDirectory);

    void* const module = opal_LoadLibraryW(name.c_str(), Wide(path.parent_path()).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(opal_FindSymbol(module, "Question"), nullptr);
    const auto answer = reinterpret_cast<int (*)()>(opal_FindSymbol(module, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    opal_FreeLibrary(module);
}

TEST(Directories, TheSupportDirectoryHoldsTheLibrary) {
    std::array<wchar_t, 4096> buffer;
    ASSERT_TRUE(opal_Directory_GetSupportDirectory(buffer.data(), buffer.size()));
    const fs::path directory = ToUtf8(buffer.data());
    EXPECT_TRUE(directory.is_absolute());
    EXPECT_TRUE(fs::exists(directory / "liborvandpal.so"));
}

TEST(Settings, AreReadFromTheUsersFile) {
    wchar_t directory[260];
    {
        const support::ScratchSettings none("");
        EXPECT_FALSE(opal_Directory_GetIRISBinaryDirectory(directory, 260));
    }
    // The line starting with # is skipped, as is the one without an equals sign. Spaces around key
    // and value and the carriage return are dropped, "4x" is no number, and a value runs from the
    // first equals sign on, so later ones belong to it.
    const support::ScratchSettings file(
        "# Level=1\n Level = -3\r\nBad=4x\njunk\nIRISBinaryDirectory=/opt/a b=\u00E9\n");
    const Settings settings;
    EXPECT_EQ(settings.GetNumber(L"Level"), -3);
    EXPECT_EQ(settings.GetNumber(L"Bad"), std::nullopt);
    EXPECT_EQ(settings.GetNumber(L"Missing"), std::nullopt);
    EXPECT_TRUE(opal_Directory_GetIRISBinaryDirectory(directory, 260));
    EXPECT_STREQ(directory, L"/opt/a b=\u00E9");
}

TEST(Clock, MeasuresInMilliseconds) {
    const uint64_t start = opal_GetHiResTickCount(nullptr, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    double elapsedMs = 0;
    EXPECT_GT(opal_GetHiResTickCount(&start, &elapsedMs), start);
    // The sleep lasts at least as long as asked but may last longer, so only a lower bound is
    // checked.
    EXPECT_GE(elapsedMs, 2.0);
}

TEST(Memory, FiguresAreConsistentAndHonorTheAddressSpaceLimit) {
    const double workingSetMB = opal_Memory_WorkingSet();
    EXPECT_GT(workingSetMB, 1);
    EXPECT_LT(workingSetMB, 4096);
    EXPECT_GT(opal_Memory_PeakWorkingSet(), workingSetMB / 2);
    EXPECT_GT(opal_Memory_PhysicalAvailable(), 1);

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &original), 0);
    // The minimum never raises the current limit, and it gives a finite figure even where that is
    // RLIM_INFINITY. The hard limit is kept, so the old one can be set again.
    const rlimit lowered{std::min<rlim_t>(original.rlim_cur, (rlim_t{1} << 47) - 4096), original.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    const std::optional<GlobalMemoryStatus> status = QueryGlobalMemoryStatus();
    // Restored before the assertions, since a failing ASSERT leaves the test at once and the
    // lowered limit would stay for the rest of the process.
    setrlimit(RLIMIT_AS, &original);

    ASSERT_TRUE(status);
    EXPECT_EQ(status->totalVirtual, lowered.rlim_cur);
    EXPECT_LT(status->freeVirtual, status->totalVirtual);
    EXPECT_LT(status->freePhysical, status->totalPhysical);
    const HeapStatus heap = QueryProcessHeap();
    EXPECT_NE(heap.lastBlock, nullptr);
    EXPECT_LE(heap.firstBlock, heap.lastBlock);
}
