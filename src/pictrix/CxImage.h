#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "pictrix/ByteBuffer.h"
#include "platform/Export.h"
#include "platform/Types.h"

inline constexpr DWORD CXIMAGE_FORMAT_UNKNOWN = 0;
inline constexpr DWORD CXIMAGE_FORMAT_JPG = 3;
inline constexpr DWORD CXIMAGE_FORMAT_PNG = 4;

// The image in which hosts hand pages over: palette indices of 1, 2, 4 or 8 bits (the leftmost pixel in the highest
// bits) or 24-bit pixels in the order blue, green, red, with an optional alpha plane. Row 0 is the bottom line of the
// picture, and rows are padded to a multiple of four bytes.
//
// Nothing here throws or prints. An operation that fails says so by its result or leaves the image invalid, and
// GetLastError tells why.
class ORVAND_API CxImage {
public:
    using Color = orvand::pal::tagRGBQUAD;

    static constexpr int32_t kDefaultDpi = 96;
    // An A0 sheet at 600 dpi has 558 million pixels; this leaves it 7 % to spare on each side.
    static constexpr uint64_t kDefaultMaxFilePixels = 640'000'000;
    static constexpr int32_t kResampleNearest = 0;
    static constexpr int32_t kResampleAverage = 1;

    explicit CxImage(DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    CxImage(DWORD width, DWORD height, DWORD bpp, DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    // Loads a file. CXIMAGE_FORMAT_UNKNOWN recognises the format by the file's content.
    CxImage(const wchar_t* path, DWORD type);
    CxImage(const CxImage& source);
    CxImage(CxImage&& source) noexcept;
    CxImage& operator=(const CxImage& source);
    CxImage& operator=(CxImage&& source) noexcept;
    virtual ~CxImage();

    // Makes this a newly constructed, empty image.
    void Startup(DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    // New pixels, all 0, without transparency, and for up to 8 bits an all-black palette of 2^bpp entries. Resolution,
    // offset and JPEG quality stay.
    bool Create(DWORD width, DWORD height, DWORD bpp, DWORD type = CXIMAGE_FORMAT_UNKNOWN);
    // Without `pixels` the copy has the source's shape and is all 0. An image has no selection to copy.
    void Copy(const CxImage& source, bool pixels = true, bool selection = true, bool alpha = true);
    // Takes over the source's pixels with all that describes them, and leaves it invalid.
    void Transfer(CxImage& source);
    // Releases pixels, palette and transparency.
    void Destroy();
    bool IsValid() const { return m_pixels.Data() != nullptr; }

    DWORD GetWidth() const { return m_format.width; }
    DWORD GetHeight() const { return m_format.height; }
    DWORD GetBpp() const { return m_format.bpp; }
    DWORD GetType() const { return m_info.type; }
    // The distance between rows, in bytes.
    DWORD GetEffWidth() const { return m_format.rowBytes; }
    // Null for a row that the image doesn't have.
    uint8_t* GetBits(DWORD row = 0) { return RowAt(row); }
    const uint8_t* GetBits(DWORD row = 0) const { return RowAt(row); }

    int32_t GetXDPI() const { return m_info.xDpi; }
    int32_t GetYDPI() const { return m_info.yDpi; }
    void SetXDPI(int32_t dpi) { m_info.xDpi = dpi; }
    void SetYDPI(int32_t dpi) { m_info.yDpi = dpi; }
    void GetOffset(int32_t* x, int32_t* y) const;
    void SetOffset(int32_t x, int32_t y);

    bool IsIndexed() const { return m_format.colors != 0; }
    // The palette is black and white in either order, or an even ramp between the two in either direction.
    bool IsGrayScale() const;
    DWORD GetNumColors() const { return m_format.colors; }
    // In bytes.
    DWORD GetPaletteSize() const { return m_format.colors * DWORD{sizeof(Color)}; }
    Color* GetPalette() { return IsIndexed() ? m_format.palette.data() : nullptr; }
    const Color* GetPalette() const { return IsIndexed() ? m_format.palette.data() : nullptr; }
    bool GetPaletteColor(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    // Replaces the first `count` entries; those that the palette has no room for are ignored.
    void SetPalette(const Color* entries, DWORD count);
    void SetPaletteColor(uint8_t index, Color color);
    // `rgb` has red in its low byte, then green, then blue.
    void SetPaletteColor(uint8_t index, DWORD rgb);
    // An even ramp from black to white over all entries.
    void SetGrayPalette();
    // How many leading entries of the palette are in use; 0 means all.
    DWORD GetClrImportant() const { return m_format.importantColors; }
    void SetClrImportant(DWORD count) { m_format.importantColors = count; }
    // Outside the image, or without a palette, reading gives 0 and writing does nothing.
    uint8_t GetPixelIndex(int32_t x, int32_t y) const;
    void SetPixelIndex(int32_t x, int32_t y, uint8_t index);

    // Whether an index or, without a palette, a colour stands for transparency. The alpha plane doesn't count.
    bool IsTransparent() const { return m_format.transIndex != -1; }
    // -1 for none. A 24-bit image with a transparent colour has 0.
    int32_t GetTransIndex() const { return m_format.transIndex; }
    // An index beyond the palette means none.
    void SetTransIndex(int32_t index);
    Color GetTransColor() const;
    // Makes a colour of a 24-bit image transparent.
    void SetTransColor(Color color);

    // The alpha plane has a byte for each pixel, 0 transparent and 255 opaque, in rows without padding.
    bool AlphaIsValid() const { return m_alpha.Data() != nullptr; }
    // A new plane is opaque; one that exists is kept.
    bool AlphaCreate();
    void AlphaDelete() { m_alpha = {}; }
    uint8_t* AlphaGetPointer(int32_t x = 0, int32_t y = 0) { return AlphaAt(x, y); }
    const uint8_t* AlphaGetPointer(int32_t x = 0, int32_t y = 0) const { return AlphaAt(x, y); }

    // Scales pixels and alpha into `out`, or in place when that is null; the resolution stays. Palette indices and
    // images with a transparent colour can't be averaged and always take the nearest pixel.
    bool Resample(DWORD width, DWORD height, int32_t mode = kResampleAverage, CxImage* out = nullptr);
    // Resample by averaging, refusing to enlarge.
    bool QIShrink(DWORD width, DWORD height, CxImage* out = nullptr);

    // Lightness in the first byte (`blue`), saturation in the second (`green`) and hue in the third (`red`).
    static constexpr Color RGBtoHSL(Color color) { return {Lightness(color), Saturation(color), Hue(color), 0}; }
    static constexpr uint8_t Lightness(Color color);
    static constexpr uint8_t Saturation(Color color);
    // 255 is the full circle, from red over green and blue; greys have 0.
    static constexpr uint8_t Hue(Color color);

    int32_t GetJpegQuality() const { return m_info.jpegQuality; }
    void SetJpegQuality(int32_t quality) { m_info.jpegQuality = quality; }
    // The buffer goes back through FreeMemory. On failure it is null and the size 0.
    bool Encode(uint8_t*& buffer, int32_t& size, DWORD type);
    static void FreeMemory(void* buffer);
    // A failure leaves no half-written file.
    bool Save(const wchar_t* path, DWORD type);

    // Loading refuses a file whose header claims more pixels than this, before it takes any memory for them, so that a
    // small damaged or hostile file can't make it ask for gigabytes. The bound holds for every file that the process
    // loads; no bound lets an image be larger than Create allows.
    static void SetMaxFilePixels(uint64_t pixels);
    static uint64_t GetMaxFilePixels();

    const char* GetLastError() const { return m_info.lastError.data(); }
    // How far a long operation has come, in percent.
    int32_t GetProgress() const { return m_info.progress; }
    // While set, operations that report their progress stop early.
    bool GetEscape() const { return m_info.escape; }
    void SetEscape(bool escape) { m_info.escape = escape; }

protected:
    // Records the last error and returns false.
    bool Fail(const char* reason);
    void SetProgress(int32_t percent) { m_info.progress = percent; }

private:
    // What lives and dies with the pixels.
    struct Format {
        DWORD width = 0;
        DWORD height = 0;
        DWORD bpp = 0;
        DWORD rowBytes = 0;
        DWORD colors = 0;
        DWORD importantColors = 0;
        int32_t transIndex = -1;
        Color transColor{};
        std::array<Color, 256> palette{};
    };

    struct Info {
        DWORD type = CXIMAGE_FORMAT_UNKNOWN;
        int32_t xDpi = kDefaultDpi;
        int32_t yDpi = kDefaultDpi;
        int32_t xOffset = 0;
        int32_t yOffset = 0;
        int32_t jpegQuality = 90;
        int32_t progress = 0;
        bool escape = false;
        std::array<char, 256> lastError{};
    };

    static constexpr int32_t Brightest(Color c) { return std::max(std::max(c.blue, c.green), c.red); }
    static constexpr int32_t Darkest(Color c) { return std::min(std::min(c.blue, c.green), c.red); }

    bool Contains(int32_t x, int32_t y) const {
        return static_cast<DWORD>(x) < m_format.width && static_cast<DWORD>(y) < m_format.height;
    }
    uint8_t* RowAt(DWORD row) const {
        return row < m_format.height ? m_pixels.Data() + size_t{row} * m_format.rowBytes : nullptr;
    }
    uint8_t* AlphaAt(int32_t x, int32_t y) const;
    bool CreateLike(const CxImage& model, DWORD width, DWORD height, bool withAlpha);
    void Load(const wchar_t* path, DWORD type);

    Format m_format;
    Info m_info;
    pictrix::ByteBuffer m_pixels;
    pictrix::ByteBuffer m_alpha;
};

constexpr uint8_t CxImage::Lightness(Color color) {
    return static_cast<uint8_t>((Brightest(color) + Darkest(color) + 1) / 2);
}

constexpr uint8_t CxImage::Saturation(Color color) {
    const int32_t chroma = Brightest(color) - Darkest(color);
    if (chroma == 0) return 0;
    const int32_t sum = Brightest(color) + Darkest(color);
    const int32_t fullChroma = std::min(sum, 510 - sum);
    return static_cast<uint8_t>((chroma * 255 + fullChroma / 2) / fullChroma);
}

constexpr uint8_t CxImage::Hue(Color color) {
    const int32_t brightest = Brightest(color);
    const int32_t chroma = brightest - Darkest(color);
    if (chroma == 0) return 0;
    // Each sixth of the circle is `chroma` long.
    const int32_t circle = 6 * chroma;
    int32_t angle = 4 * chroma + color.red - color.green;
    if (color.red == brightest) {
        angle = color.green - color.blue + (color.green < color.blue ? circle : 0);
    } else if (color.green == brightest) {
        angle = 2 * chroma + color.blue - color.red;
    }
    return static_cast<uint8_t>((angle * 255 + circle / 2) / circle);
}
