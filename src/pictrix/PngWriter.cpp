#include <zlib.h>

#include <new>
#include <utility>

#include "pictrix/Png.h"

namespace pictrix {
namespace {

int ColorTypeFor(const CxImage& image) {
    if (image.IsIndexed() && !HasAscendingGrays(image)) return PNG_COLOR_TYPE_PALETTE;
    const bool hasAlphaChannel = image.AlphaIsValid() && image.GetBpp() >= 8 && !image.IsTransparent();
    return (image.IsIndexed() ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB) |
           (hasAlphaChannel ? PNG_COLOR_MASK_ALPHA : 0);
}

png_uint_32 PixelsPerMeter(int32_t dpi) {
    return static_cast<png_uint_32>(std::clamp(dpi / kMetersPerInch + 0.5, 0.0, double{PNG_UINT_31_MAX}));
}

class PngWriter {
public:
    explicit PngWriter(const CxImage& image) : m_image(image), m_colorType(ColorTypeFor(image)) {}
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    Bytes Write() {
        m_trap.Run([this] {
            Open();
            WriteHeader();
            for (DWORD line = 0; line < m_image.GetHeight(); ++line) {
                const DWORD row = RowOfLine(m_image, line);
                png_write_row(m_png, HasAlphaChannel() ? MergeAlpha(row) : m_image.GetBits(row));
            }
            if (m_image.AlphaIsValid() && !HasAlphaChannel()) WriteAlphaPlaneChunk();
            png_write_end(m_png, nullptr);
        });
        return std::move(m_file);
    }

private:
    bool HasAlphaChannel() const { return (m_colorType & PNG_COLOR_MASK_ALPHA) != 0; }

    static void Append(png_structp png, png_bytep bytes, size_t count) {
        Bytes& file = *static_cast<Bytes*>(png_get_io_ptr(png));
        if (!TryAppend(file, {bytes, count})) png_error(png, kNoMemoryToEncode);
    }

    void Open() {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_trap, OnPngError, OnPngWarning);
        m_info = png_create_info_struct(m_png);
        if (!m_info) throw std::bad_alloc();
        png_set_write_fn(m_png, &m_file, Append, [](png_structp) {});
    }

    void WriteHeader() {
        png_set_IHDR(m_png, m_info, m_image.GetWidth(), m_image.GetHeight(),
                     std::min(static_cast<int>(m_image.GetBpp()), 8), m_colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(m_png, m_info, PixelsPerMeter(m_image.GetXDPI()), PixelsPerMeter(m_image.GetYDPI()),
                     PNG_RESOLUTION_METER);
        if (m_colorType == PNG_COLOR_TYPE_PALETTE) SetPalette();
        if (m_image.IsTransparent()) SetTransparency();
        png_write_info(m_png, m_info);
        png_set_bgr(m_png);
    }

    void SetPalette() {
        std::array<png_color, 256> entries{};
        std::transform(m_image.GetPalette(), m_image.GetPalette() + m_image.GetNumColors(), entries.begin(),
                       [](CxImage::Color color) {
                           return png_color{color.red, color.green, color.blue};
                       });
        png_set_PLTE(m_png, m_info, entries.data(), static_cast<int>(m_image.GetNumColors()));
    }

    void SetTransparency() {
        const int32_t index = m_image.GetTransIndex();
        if (m_colorType == PNG_COLOR_TYPE_PALETTE) {
            std::array<png_byte, 256> entryAlpha{};
            std::fill_n(entryAlpha.begin(), index, 255);
            png_set_tRNS(m_png, m_info, entryAlpha.data(), index + 1, nullptr);
        } else {
            const CxImage::Color color = m_image.GetTransColor();
            const png_color_16 key{
                .red = color.red, .green = color.green, .blue = color.blue, .gray = static_cast<png_uint_16>(index)};
            png_set_tRNS(m_png, m_info, nullptr, 0, &key);
        }
    }

    const uint8_t* MergeAlpha(DWORD row) {
        const size_t width = m_image.GetWidth();
        const size_t colorBytes = m_image.GetBpp() / 8;
        const uint8_t* pixels = m_image.GetBits(row);
        const uint8_t* alpha = m_image.AlphaGetPointer(0, static_cast<int32_t>(row));
        m_scratch.resize(width * (colorBytes + 1));
        uint8_t* out = m_scratch.data();
        for (size_t x = 0; x < width; ++x) {
            out = std::copy_n(pixels + x * colorBytes, colorBytes, out);
            *out++ = alpha[x];
        }
        return m_scratch.data();
    }

    void WriteAlphaPlaneChunk() {
        const uLong planeBytes = uLong{m_image.GetWidth()} * m_image.GetHeight();
        uLongf deflatedBytes = compressBound(planeBytes);
        m_scratch.resize(deflatedBytes);
        if (compress(m_scratch.data(), &deflatedBytes, m_image.AlphaGetPointer(), planeBytes) != Z_OK) {
            throw std::runtime_error(kNoMemoryToEncode);
        }
        png_write_chunk(m_png, kAlphaPlaneChunk, m_scratch.data(), deflatedBytes);
    }

    const CxImage& m_image;
    const int m_colorType;
    ErrorTrap m_trap;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    Bytes m_scratch;
    Bytes m_file;
};

}  // namespace

Bytes WritePng(const CxImage& image) { return PngWriter(image).Write(); }

}  // namespace pictrix
