/*
 * Holds the checks and the sample sheet that the robustness tests share. ExpectSoundPass drives a
 * page through Initialize and Process, accepts a refusal only in the forms allowed, and hands the
 * result to ExpectSoundComponents. That pins each component's data before looking at it, as
 * DigestOf does when it reduces a page to one number for comparison.
 */
#include "robustness/PageChecks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/DrawnPage.h"

namespace robustness {
namespace {

// FNV-1a over 64 bits.
class Digest {
public:
    // Every byte is mixed into the running value, so the order of the calls counts as much as the
    // data.
    void Add(const void* data, size_t size) {
        for (const auto byte : std::span(static_cast<const unsigned char*>(data), size)) {
            m_value ^= byte;
            m_value *= 0x100000001b3;
        }
    }
    // Hashes the bytes of the object itself, so T must be a plain value without padding. The type
    // matters too: a bool adds one byte, an unsigned four.
    template <class T>
    void Add(T value) {
        Add(&value, sizeof value);
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325;
};

// In pixels of the final page, a component may stick out by this much through rounding.
constexpr double kPlaceTolerance = 2;

// The caller must hold the component's pin. A failed ASSERT leaves only this function, so the
// remaining components are still checked.
void ExpectSoundComponent(const OrvandCGMImage& page, uint64_t i) {
    const CGMBitmap& component = *page.GetCGMComponent(i);
    SCOPED_TRACE(testing::Message() << "component " << i << " of " << page.Count());
    ASSERT_GT(component.GetWidth(), 0u);
    ASSERT_GT(component.GetHeight(), 0u);
    // Has to come before the scale below, which divides by the x resolution.
    ASSERT_GT(component.GetXDpi(), 0u);
    ASSERT_GT(component.GetYDpi(), 0u);
    ASSERT_TRUE(component.GetDataArray() && component.GetDataArray()->HasData());
    // The array may be longer than the pixels need, but not shorter.
    EXPECT_GE(component.GetDataBytesSize(), static_cast<uint64_t>(component.GetByteCount()));

    // The final page has the x resolution only; one whose resolutions differ keeps them in the same ratio as this.
    const double scale = static_cast<double>(page.GetFinalDpi()) / component.GetXDpi();
    // Component pixels are scaled to page pixels: at 100 dpi on a 300 dpi page, an offset of 10
    // and a width of 50 end at (10 + 50) * 3 = 180.
    EXPECT_LE((component.GetDx() + component.GetWidth()) * scale, page.GetFinalWidth() + kPlaceTolerance);
    EXPECT_LE((component.GetDy() + component.GetHeight()) * scale, page.GetFinalHeight() + kPlaceTolerance);
}

}  // namespace

void ExpectSoundPass(CxImage& image, const Pass& pass) {
    OrvandCGMImage page;
    if (!page.Initialize(image, pass.type, pass.flags, pass.order, 1, L"odd")) {
        // Process must stay harmless after a failed Initialize: it returns false and adds no
        // components.
        EXPECT_FALSE(page.Process(nullptr));
        EXPECT_EQ(page.Count(), 0u);
        return;
    }
    // The angles are read before Process, since Initialize has already measured them. The turn
    // must be a multiple of 90 degrees, while the deskew angle need only be finite.
    if (pass.flags & OCR_FLAG_AUTOROTATE) {
        EXPECT_TRUE(std::isfinite(page.GetWasDeskewed()));
        EXPECT_EQ(std::fmod(page.GetWasAutoRotated(), 90), 0);
    }
    if (!page.Process(nullptr)) {
        EXPECT_TRUE(pass.flags & (OCR_FLAG_CGM | OCR_FLAG_SEARCHABLE_TEXT)) << "only the OCR road may fail";
        return;
    }
    // The compression roads drop what is all white, so only the OCR road keeps a blank page as a component.
    if (pass.flags & (OCR_FLAG_CGM | OCR_FLAG_SEARCHABLE_TEXT)) {
        EXPECT_GT(page.Count(), 0u);
    }
    ExpectSoundComponents(page);
}

void ExpectSoundComponents(const OrvandCGMImage& page) {
    EXPECT_GT(page.GetFinalDpi(), 0u);
    for (uint64_t i = 0; i < page.Count(); ++i) {
        // Keeps the pixel data in place while the component is checked, and lets go before the
        // next one.
        const BYTEArrayAutoPin pin = page.GetCGMComponent(i)->GetDataArrayEx();
        ExpectSoundComponent(page, i);
    }
}

// Two pages agree only if their components match in order as well as in content; swapping two
// changes the value.
uint64_t DigestOf(const OrvandCGMImage& page) {
    Digest digest;
    digest.Add(page.GetFinalWidth());
    digest.Add(page.GetFinalHeight());
    digest.Add(page.GetFinalDpi());
    for (uint64_t i = 0; i < page.Count(); ++i) {
        const CGMBitmap& c = *page.GetCGMComponent(i);
        const BYTEArrayAutoPin pin = c.GetDataArrayEx();
        // The depth is widened to unsigned so that the list has a single type and each value adds
        // the same number of bytes.
        for (const unsigned value : {c.GetWidth(), c.GetHeight(), c.GetXDpi(), c.GetYDpi(), c.GetDx(), c.GetDy(),
                                     unsigned{c.GetBpp()}, c.GetPaletteColors()})
            digest.Add(value);
        for (const bool mark :
             {c.GetMustOCR(), c.IsVectorComponent(), c.IsRectangleComponent(), c.IsUnderlineComponent(),
              c.IsInverseComponent(), c.IsTextBackground(), c.UseDCTCompression()})
            digest.Add(mark);
        digest.Add(c.GetComponentTextAngle());
        if (c.GetPaletteColors()) digest.Add(c.GetPalette(), c.GetPaletteColors() * sizeof(*c.GetPalette()));
        // Takes the bytes the pixels use and not the whole array, so spare room at its end cannot
        // change the digest.
        digest.Add(c.GetDataBytes(), static_cast<size_t>(c.GetByteCount()));
    }
    return digest.Value();
}

// Positions are in points: the sheet is 4 x 3 inches, which makes 400 x 300 pixels at 100 dpi.
CxImage MixedSheet(unsigned dpi) {
    support::DrawnPage page(288, 216, dpi);
    page.Prose({20, 20, 130, 110});
    page.Picture({170, 20, 90, 70});
    page.Table({20, 145, 250, 50}, 2, 3, 1);
    page.Text(30, 165, "Ships in the bay");
    return page.ToImage(24);
}

}  // namespace robustness
