// The CxImagePlus operations that hosts call: a small drawn image, then a sequence of operations chosen by the bytes on
// a few image slots, with parameters from the bytes. Slots are made in the shapes that the operations expect, or in any
// other, which they must refuse.

#include <orvandocr.h>

#include <array>
#include <vector>

#include "Drawing.h"
#include "FuzzInput.h"

namespace {

using fuzz::Depth;
using fuzz::FuzzInput;

// The first bytes settle the depth, size, resolution and drawing of one image, which goes into the
// first of four slots. A session then spends the remaining bytes on operations: one choice selects
// a group, and further ones select the slots and parameters. Slots keep their contents between
// operations, so an image made or altered early can serve as source, map or target later. Saved
// inputs depend on the sequence of draws: a draw added, dropped or moved changes what they mean.
constexpr uint32_t kMaxSide = 256;
constexpr int kMaxDrawing = 12;
constexpr int kMaxOperations = 32;

// Rgb and Gray8 stand twice, so each comes up in about two of nine picks. An input without bytes
// gets the first entry.
constexpr Depth kDepths[] = {Depth::Rgb,      Depth::Gray8,    Depth::Rgb,   Depth::Gray8,   Depth::Mono,
                             Depth::Palette8, Depth::Palette4, Depth::Gray2, Depth::RgbAlpha};
constexpr int32_t kDpis[] = {96, 72, 150, 300, 0, 600};
// What the blank-image constructor makes of them: grey palettes, and 24 bits for anything else.
constexpr DWORD kColors[] = {256, 0, 2, 4, 16, 3};

class Session {
public:
    // Only slot 0 gets the drawing. The others stay default-constructed until an operation fills
    // them, so operations meet such images too.
    Session(FuzzInput& input, const CxImage& image) : m_input(input) { m_slots[0] = image; }

    void Run() {
        // The bytes are checked only between operations. One that starts on the last byte still
        // runs to its end with the lowest choices: a final 0 has Make work from slot 0 into slot
        // 0.
        for (int i = 0; i < kMaxOperations && !m_input.Empty(); ++i) RunOne();
    }

private:
    // One byte modulo four: 6 gives slot 2. Two calls may give the same slot, so an operation can
    // get its own image as its source.
    CxImagePlus& Slot() { return m_slots[m_input.Range(0, m_slots.size() - 1)]; }

    // The 257 possible values are more than a byte holds, so this takes two bytes: 1 and 5 make
    // 261, which gives 4. Zero is possible, and nothing ties the value to the size of an image.
    DWORD Side() { return m_input.Range(0, kMaxSide); }

    // A blank image in the shape of another: the same size, its island map with a frame of one pixel, a quarter of it,
    // or any size.
    void Make() {
        CxImagePlus& source = Slot();
        CxImagePlus& target = Slot();
        const DWORD colors = m_input.Pick(kColors);
        // Case 0 leaves both at zero, which asks the constructor for the source's own size.
        DWORD width = 0;
        DWORD height = 0;
        switch (m_input.Range(0, 3)) {
            // A source of 100 by 60 gives 102 by 62 here and 27 by 17 in the next case. Repeated
            // on its own result, this can take a slot beyond kMaxSide.
            case 1: width = source.GetWidth() + 2, height = source.GetHeight() + 2; break;
            case 2: width = source.GetWidth() / 4 + 2, height = source.GetHeight() / 4 + 2; break;
            case 3: width = Side(), height = Side(); break;
            default: break;
        }
        // Built apart from the slots because source and target may be the same one, which must
        // stay intact until the constructor has finished with it.
        const CxImagePlus blank(source, colors, width, height);
        target = blank;
    }

    void Islands(CxImagePlus& map) {
        switch (m_input.Range(0, 6)) {
            case 0: return map.BuildGrayIslands(Slot());
            case 1: return map.DilateIslands();
            case 2: return map.SolidifyIslands(&m_walk);
            case 3: return map.SplitIslands(&m_walk);
            case 4: return map.EnhanceIslandMap();
            case 5: {
                // Drawn in a statement of its own: C++ leaves open which argument of a call is
                // evaluated first, and with both draws inside the call the two values could depend
                // on the compiler.
                const DWORD radius = m_input.Range(0, 8);
                return map.RemoveSmallIslands(radius, m_input.Range(0, 2000));
            }
            default: {
                const DWORD x = Side();
                const DWORD y = Side();
                const DWORD limit = m_input.Range(1, 3000);
                // WalkShape gets a bare pointer, so the room has to be set aside here: nine
                // entries for each unit of the limit and one more, 27001 at the highest limit.
                std::vector<PixelWalker> list(size_t{9} * limit + 1);
                DWORD count = 0;
                DWORD listCount = 0;
                return map.WalkShape(x, y, &count, limit, m_input.Byte(), list.data(), &listCount);
            }
        }
    }

    void Shrink(CxImagePlus& image) {
        switch (m_input.Range(0, 4)) {
            case 0: return image.Shrink2x(Slot(), m_input.Byte());
            case 1: return image.ColorShrink2x(Slot());
            case 2: return image.GrayShrink2x(Slot());
            case 3: {
                const DWORD width = Side();
                const DWORD height = Side();
                (void)image.QIShrink(width, height, m_input.Bit() ? &Slot() : nullptr);
                return;
            }
            default: {
                // Neither side can be zero here, unlike in the case above, and with up to 512
                // pixels the image may grow as well as shrink.
                const DWORD width = m_input.Range(1, 2 * kMaxSide);
                const DWORD height = m_input.Range(1, 2 * kMaxSide);
                const int32_t mode = m_input.Bit() ? CxImage::kResampleNearest : CxImage::kResampleAverage;
                (void)image.Resample(width, height, mode, m_input.Bit() ? &Slot() : nullptr);
                return;
            }
        }
    }

    void Tones(CxImagePlus& image) {
        switch (m_input.Range(0, 6)) {
            case 0: return image.GrayFrom(Slot());
            case 1: return image.Convert8bppGrayTo1bppGray(Slot(), m_input.Byte());
            case 2: return image.Convert8bppGrayTo4bppGray(Slot(), m_input.Byte());
            case 3: return image.Convert8bppGrayToLessShades(m_input.Byte());
            case 4: {
                // Dividing by a floating-point number keeps the tenths: 25 becomes 2.5, in a range
                // from 0 to 4. The eighths below run from 0 to 1 in the same way.
                GrayScaleHistogram histogram(m_input.Range(0, 40) / 10.0);
                if (histogram.Build(Slot(), m_input.Range(0, 8) / 8.0)) (void)histogram.Analyze();
                // Runs whether or not Build succeeded, so Threshold also meets a histogram that
                // was never analysed.
                return image.Threshold(histogram);
            }
            case 5: return image.SmoothGrays(m_input.Byte());
            default: return image.GrayGaussianSmooth();
        }
    }

    void Cleaning(CxImagePlus& image) {
        switch (m_input.Range(0, 5)) {
            case 0: return image.RemoveScanBoundaryNoise(m_input.Byte());
            case 1: {
                const uint8_t white = m_input.Byte();
                return image.SmoothWhitePaperNoise(white, m_input.Byte());
            }
            case 2: {
                const DWORD x = Side();
                const DWORD y = Side();
                const uint8_t threshold = m_input.Byte();
                (void)image.IsWhiteNoiseIndex(x, y, threshold, m_input.Byte());
                return;
            }
            case 3: {
                const uint8_t white = m_input.Byte();
                return image.CropWhiteSpace(white, m_input.Byte());
            }
            case 4: {
                // The rectangle may be empty, start outside the image or reach past its edge, as
                // no side is fitted to the image.
                const DWORD x = Side(), y = Side(), width = Side(), height = Side();
                return image.FillRectangleIndex(x, y, width, height, m_input.Byte());
            }
            default: {
                const DWORD x = Side(), y = Side(), width = Side(), height = Side();
                return image.FillRectangleRGB(x, y, width, height, m_input.Word() << 8 | m_input.Byte());
            }
        }
    }

    void Layers(CxImagePlus& layer) {
        // Source and map may be the same slot; only the layer has to differ from both.
        const CxImagePlus& source = Slot();
        const CxImagePlus& map = Slot();
        // A layer is made beside its source and map, never in place of them.
        if (&layer == &source || &layer == &map) return;
        // Drawn after the check, so a refused call leaves this byte to be the group choice of the
        // next operation.
        switch (m_input.Range(0, 3)) {
            case 0: (void)layer.ExtractColorLayerAsColor(source, map); return;
            case 1: (void)layer.ExtractColorTextLayerAsGray(source, map); return;
            case 2: (void)layer.ExtractGrayAreaLayerAsGray(source, map); return;
            default: (void)layer.ExtractGrayTextLayerAsGray(source, map); return;
        }
    }

    void Tests(CxImagePlus& image) {
        switch (m_input.Range(0, 4)) {
            case 0: (void)image.IsColor(Slot()); return;
            case 1: {
                GrayScaleHistogram histogram(m_input.Range(0, 40) / 10.0);
                (void)image.IsGray(histogram);
                return;
            }
            case 2: {
                bool linear = false;
                (void)image.IsGrayPalette(linear), (void)image.IsGrayPalette(), (void)image.IsAppropriate();
                return;
            }
            case 3: (void)image.GetColorKeyMaskMin(m_input.Range(0, 3)); return;
            default: {
                uint8_t* bytes = nullptr;
                int32_t size = 0;
                // After a success the buffer belongs to the caller and goes back through CxImage's
                // own function, not through delete.
                if (image.Encode(bytes, size, m_input.Bit() ? CXIMAGE_FORMAT_PNG : CXIMAGE_FORMAT_JPG))
                    CxImage::FreeMemory(bytes);
                return;
            }
        }
    }

    // The image's own settings, which the operations above must cope with.
    void Settings(CxImagePlus& image) {
        switch (m_input.Range(0, 4)) {
            // Zero wraps round to all bits set, which a signed 32-bit parameter takes as -1. The
            // other values give 0 to 255, whether or not the palette has that many entries.
            case 0: return image.SetTransIndex(m_input.Range(0, 256) - 1);
            case 1: (void)image.AlphaCreate(); return;
            case 2: return image.AlphaDelete();
            // Two separate picks, so the resolutions can differ, while the first image starts with
            // the same one both ways.
            case 3: return image.SetXDPI(m_input.Pick(kDpis)), image.SetYDPI(m_input.Pick(kDpis));
            // The factor repeats the byte in all three channels: 0x80 becomes the grey 0x808080.
            default: return image.IsIndexed() ? image.SetGrayPalette() : image.FillImage(m_input.Byte() * 0x010101u);
        }
    }

    void RunOne() {
        switch (m_input.Range(0, 9)) {
            case 0: return Make();
            case 1: {
                // A reference, not a copy: if the next draw gives the same slot, the image is
                // assigned to itself and must survive that.
                const CxImagePlus& source = Slot();
                Slot() = source;
                return;
            }
            case 2:
            case 3: return Islands(Slot());
            case 4: return Shrink(Slot());
            case 5: return Tones(Slot());
            case 6: return Cleaning(Slot());
            case 7: return Layers(Slot());
            case 8: return Tests(Slot());
            default: return Settings(Slot());
        }
    }

    FuzzInput& m_input;
    std::array<CxImagePlus, 4> m_slots;
    // Lives as long as the session, so SolidifyIslands and SplitIslands get it as the previous
    // walk left it, even if that was on another slot.
    CWalkBuffer m_walk;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input({data, size});
    const Depth depth = input.Pick(kDepths);
    const uint32_t width = input.Range(1, kMaxSide);
    const uint32_t height = input.Range(1, kMaxSide);
    const int32_t dpi = input.Pick(kDpis);

    fuzz::Canvas canvas(width, height, {255, 255, 255, 0});
    // The number is drawn before Draw starts, so its byte comes ahead of those that Draw takes
    // from the input.
    fuzz::Draw(canvas, input, static_cast<int>(input.Range(0, kMaxDrawing)));
    CxImage image;
    fuzz::ToImage(canvas, depth, input, image);
    image.SetXDPI(dpi);
    image.SetYDPI(dpi);

    Session(input, image).Run();
    return 0;
}
