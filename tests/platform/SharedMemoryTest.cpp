/*
 * Tests the life of a named shared memory block: who creates it, who joins it, when it is replaced
 * or refused, and when its name goes away. The fixture opens the block through SharedMemory and
 * reaches the same object by shm_open to inspect or prepare it. Each opener offers its own first
 * byte, so the byte read back tells whose initialization took effect.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <thread>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/Process.h"
#include "platform/SharedMemory.h"

using namespace orvand::pal;

namespace {

class SharedMemoryTest : public testing::Test {
protected:
    static constexpr size_t kSize = 64;

    // Removes what a test leaves behind; the error for a name already gone is ignored.
    ~SharedMemoryTest() override { shm_unlink(m_path.c_str()); }

    // The block's first byte, which is `initial` when this call made the block; -1 when it was refused.
    int Open(SharedMemory& view, int initial, size_t size = kSize) const {
        const auto initialize = [=](std::span<std::byte> bytes) { bytes[0] = static_cast<std::byte>(initial); };
        // SharedMemory takes the name without the leading slash that shm_open is given.
        return view.Open(m_path.substr(1), size, initialize) ? *static_cast<uint8_t*>(view.Data()) : -1;
    }

    // Without O_CREAT a missing block yields an empty descriptor, which is how the tests see that
    // the name is gone.
    FileDescriptor File(int flags = 0) const { return FileDescriptor(shm_open(m_path.c_str(), O_RDWR | flags, 0600)); }

    // The process id keeps test runs going on at the same time from sharing a block.
    const std::string m_path = "/OrvandTestBlock" + std::to_string(CurrentProcessId());
};

}  // namespace

TEST_F(SharedMemoryTest, IsPrivateAndLivesUntilItsLastViewCloses) {
    SharedMemory first;
    SharedMemory second;
    EXPECT_EQ(Open(first, 1), 1);
    struct stat status {};
    ASSERT_EQ(fstat(File().Get(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    *static_cast<uint8_t*>(first.Data()) = 7;
    // The block is live, so the initial 2 is not written and the 7 stored through the first view
    // shows.
    EXPECT_EQ(Open(second, 2), 7);
    first.Close();
    EXPECT_EQ(Open(first, 3), 7);
    second.Close();
    EXPECT_TRUE(File());
    first.Close();
    EXPECT_FALSE(File());
}

TEST_F(SharedMemoryTest, ALeftoverIsReplaced) {
    const std::vector<uint8_t> stale(kSize, 9);
    // No view holds this file, which makes it a leftover although its size is right.
    ASSERT_TRUE(WriteAll(File(O_CREAT).Get(), stale.data(), stale.size()));
    SharedMemory view;
    ASSERT_EQ(Open(view, 1), 1);
    // The initializer sets byte 0 only, so a 0 here instead of 9 shows that the old contents are
    // gone.
    EXPECT_EQ(static_cast<uint8_t*>(view.Data())[1], 0);
}

TEST_F(SharedMemoryTest, ALiveBlockThatIsTooSmallOrOpenToOthersIsRefused) {
    SharedMemory holder;
    SharedMemory view;
    ASSERT_EQ(Open(holder, 1), 1);
    EXPECT_EQ(Open(view, 2, kSize + 1), -1);
    // Group access alone is enough for refusal, even with the size right and a holder alive.
    ASSERT_EQ(fchmod(File().Get(), 0660), 0);
    EXPECT_EQ(Open(view, 2), -1);
    EXPECT_EQ(view.Data(), nullptr);
}

TEST_F(SharedMemoryTest, AStrangersBlockIsRefused) {
    if (fchown(File(O_CREAT).Get(), geteuid() + 1, getegid()) != 0) GTEST_SKIP() << "Only root can give a file away";
    SharedMemory view;
    EXPECT_EQ(Open(view, 1), -1);
    // Refusing must not unlink the other user's block.
    EXPECT_TRUE(File());
}

TEST_F(SharedMemoryTest, AForkedChildLeavesItsParentsBlockAlone) {
    SharedMemory view;
    ASSERT_EQ(Open(view, 1), 1);
    // The child inherits the open view and closes it; _exit then ends it without running
    // destructors or exit handlers.
    EXPECT_EXIT((view.Close(), _exit(0)), testing::ExitedWithCode(0), "");
    SharedMemory second;
    // Reading 1 and not 2 shows that the parent's block kept its name and contents.
    EXPECT_EQ(Open(second, 2), 1);
}

TEST_F(SharedMemoryTest, ViewsOpenedAtOnceAgreeOnOneBlock) {
    for (int round = 0; round < 50; ++round) {
        std::vector<SharedMemory> views(4);
        std::vector<int> seen(views.size());
        {
            // The threads join at the end of this scope, so every element of seen is written
            // before it is read.
            std::vector<std::jthread> threads;
            for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = Open(views[i], i + 1); });
        }
        // Offers run from 1 to 4, so this rules out both a refusal (-1) and a block seen before
        // its initialization (0).
        ASSERT_GT(seen[0], 0);
        ASSERT_EQ(seen, std::vector<int>(4, seen[0]));
    }
    EXPECT_FALSE(File());
}
