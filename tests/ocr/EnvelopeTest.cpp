/*
 * Checks how an envelope looks after a page image, a composite and recognition results, and what
 * it gives up when they are replaced, reset or deleted. SwapOutPageImage moves the page into a
 * temporary file and GetPageImage brings it back and removes the file, so the tests alternate the
 * two and watch the folder that TMPDIR names. The fixture has to set TMPDIR before the first swap.
 * Its EnvelopePtr resets the envelope through the engine before deleting it; tests that call
 * release() run the destructor without that step.
 */
#include <gmock/gmock.h>

#include "IdleEngine.h"
#include "support/ScratchDirectory.h"

using namespace OrvandOCR;
using testing::IsEmpty;

namespace fs = std::filesystem;

namespace {

// Has a temporary folder of its own.
class Envelope : public testing::Test {
protected:
    Envelope() {
        // The folder already exists here, because m_folder is declared ahead of the other members
        // and is therefore constructed first.
        setenv("TMPDIR", m_folder.Path().c_str(), 1);
        page.SetGrayPalette();
        page.SetXDPI(204);
        page.SetYDPI(98);
        page.SetPixelIndex(3, 1, 9);
        envelope = EnvelopeWith(engine, page);
    }
    // This body runs before the members are destroyed. The envelope then goes before the engine
    // that its deleter calls, and the folder goes last.
    ~Envelope() override { setenv("TMPDIR", m_folder.Path().parent_path().c_str(), 1); }

    std::vector<fs::path> Files() const { return {fs::directory_iterator(m_folder.Path()), fs::directory_iterator()}; }

private:
    support::ScratchDirectory m_folder;

protected:
    CxImage page{5, 2, 4};
    IdleEngine engine;
    EnvelopePtr envelope;
};

TEST_F(Envelope, PageIsSwappedThroughOnePrivateFile) {
    envelope->SwapOutPageImage();
    // The page is already out, so the second call must neither write a second file nor lose the
    // name of the first.
    envelope->SwapOutPageImage();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_THAT(Files()[0].filename(), testing::MatchesRegex("epi.+\\.png"));
    EXPECT_EQ(fs::status(Files()[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const CxImage* reloaded = envelope->GetPageImage();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetPixelIndex(3, 1), 9);
    EXPECT_EQ(reloaded->GetXDPI(), 204);
    EXPECT_EQ(reloaded->GetYDPI(), 98);
    EXPECT_THAT(Files(), IsEmpty());
    EXPECT_EQ(envelope->GetPageImage(), reloaded);
}

TEST_F(Envelope, FailedSaveKeepsTheImageAndLeavesNoFile) {
    CxImage* image = envelope->GetPageImage();
    // Destroy() leaves an image without pixels, which cannot be saved. The envelope must then hold
    // on to the same object instead of dropping it for a file that was never completed.
    image->Destroy();
    envelope->SwapOutPageImage();
    EXPECT_THAT(Files(), IsEmpty());
    EXPECT_EQ(envelope->GetPageImage(), image);
}

TEST_F(Envelope, UnreadableFileIsKeptForAnotherAttempt) {
    envelope->SwapOutPageImage();
    const fs::path file = Files().at(0);
    // Ten bytes are too few for a PNG, so loading fails. The envelope has to remember the path all
    // the same, since a good file is written to it below and the next call must find it.
    fs::resize_file(file, 10);
    EXPECT_EQ(envelope->GetPageImage(), nullptr);
    ASSERT_TRUE(page.Save(file.wstring().c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_NE(envelope->GetPageImage(), nullptr);
}

TEST_F(Envelope, NameOfAVanishedFileIsNotUsedAgain) {
    envelope->SwapOutPageImage();
    const fs::path vanished = Files().at(0);
    fs::remove(vanished);
    envelope->SetPageImage(new CxImage(page));
    envelope->SwapOutPageImage();
    EXPECT_NE(Files().at(0), vanished);
}

TEST_F(Envelope, FileGoesWithThePage) {
    envelope->SwapOutPageImage();
    envelope->SetPageImage(new CxImage(page));
    EXPECT_THAT(Files(), IsEmpty());

    envelope->SwapOutPageImage();
    envelope->Reset(engine);
    EXPECT_THAT(Files(), IsEmpty());

    envelope->SetPageImage(new CxImage(page));
    envelope->SwapOutPageImage();
    envelope->SetComposite(new OrvandCGMImage);
    // Going round ResetAndDelete shows that the destructor removes the file by itself.
    delete envelope.release();
    EXPECT_THAT(Files(), IsEmpty());
}

// Hosts delete the page between the passes themselves, or take it out to keep it; either way they hand the envelope
// null, which must not touch the page again.
TEST_F(Envelope, LetsGoOfTheCompositeWithoutDeletingIt) {
    struct Counted : OrvandCGMImage {
        explicit Counted(int& deleted) : count(deleted) {}
        ~Counted() override { ++count; }
        int& count;
    };
    int deleted = 0;
    envelope->SetComposite(new Counted(deleted));
    // The envelope now holds a dangling pointer, so SetComposite(nullptr) may only overwrite it.
    delete envelope->GetComposite();
    envelope->SetComposite(nullptr);
    EXPECT_EQ(envelope->GetComposite(), nullptr);

    const std::unique_ptr<OrvandCGMImage> kept(new Counted(deleted));
    envelope->SetComposite(kept.get());
    envelope->SetComposite(envelope->GetComposite());
    envelope->SetComposite(nullptr);
    envelope->Reset(engine);
    delete envelope.release();
    // The one deletion is the explicit one above; the page in kept has outlived the envelope.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(kept->Count(), 0u);
}

TEST_F(Envelope, ResetReturnsTheResultsAndKeepsThePageInformation) {
    struct : IdleEngine {
        std::vector<IOCRResults*> returned;
        // Only notes the pointer, because the results handed in below live on the stack and must
        // not be deleted. The null record arrives here too, in its place.
        void DestroyOCRResults(IOCRResults* results) override { returned.push_back(results); }
    } maker;
    COCRResults results(nullptr);
    envelope->GetPageResults() = {.records = {{&results}, {nullptr}}, .rotation = 90};
    envelope->GetImages() = {new OCRImage, nullptr};
    envelope->SetComposite(new OrvandCGMImage);
    envelope->SetBuffer(::operator new(8));

    envelope->Reset(maker);
    EXPECT_THAT(maker.returned, testing::ElementsAre(&results, nullptr));
    EXPECT_TRUE(envelope->IsEmpty());
    EXPECT_THAT(envelope->GetImages(), IsEmpty());
    EXPECT_FALSE(envelope->GetPageImage() || envelope->GetComposite() || envelope->GetBuffer());
    EXPECT_EQ(envelope->GetPageResults().rotation, 90);
}

}  // namespace
