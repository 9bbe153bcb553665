#include <zlib.h>

#include <limits>
#include <new>
#include <utility>

#include "pictrix/CxPngMeter.h"
#include "pictrix/Png.h"

namespace pictrix {
namespace {

int ColorTypeFor(const CxImage& image) {
    if (image.IsIndexed() && !HasAscendingGrays(image)) return PNG_COLOR_TYPE_PALETTE;
    const bool hasAlphaChannel = image.AlphaIsValid() && image.GetBpp() >= 8 && !image.IsTransparent();
    return (image.IsIndexed() ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB) |
           (hasAlphaChannel ? PNG_COLOR_MASK_ALPHA : 0);
}

// The lossless trial of a picture encodes it whole, so its deflate is much of a page's time. For pixels of 8 bits and
// more, level 3 takes half the time of zlib's default level 6 for a tenth more bytes; levels 1 and 2 save little more
// time and give up twice as much size. Palettes and packed pixels (text, line art, the layers of few colours) are
// cheap to deflate but lose a third more bytes at level 3, so they keep level 6.
constexpr int kPictureDeflateLevel = 3;
constexpr int kFewColorDeflateLevel = 6;

bool HasFewColors(const CxImage& image, int colorType) {
    return colorType == PNG_COLOR_TYPE_PALETTE || image.GetBpp() < 8;
}

png_uint_32 PixelsPerMeter(int32_t dpi) {
    return static_cast<png_uint_32>(std::clamp(dpi / kMetersPerInch + 0.5, 0.0, double{PNG_UINT_31_MAX}));
}

}  // namespace

class PngWriter {
public:
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    // Keeps every byte when `keep` is set, otherwise only counts them.
    PngWriter(const CxImage& image, bool keep) : m_image(image), m_colorType(ColorTypeFor(image)), m_keep(keep) {}

    Bytes Write() {
        WriteUpTo(std::numeric_limits<uint64_t>::max());
        return std::move(m_file);
    }

    // Writes rows until more than `stopAbove` bytes are out or the image is done. A later call goes on from there.
    void WriteUpTo(uint64_t stopAbove) {
        m_trap.Run([this, stopAbove] {
            if (!m_png) {
                Open();
                WriteHeader();
            }
            for (; m_line < m_image.GetHeight() && m_written <= stopAbove; ++m_line) {
                const DWORD row = RowOfLine(m_image, m_line);
                png_write_row(m_png, HasAlphaChannel() ? MergeAlpha(row) : m_image.GetBits(row));
            }
            if (m_line < m_image.GetHeight() || m_done) return;
            if (m_image.AlphaIsValid() && !HasAlphaChannel()) WriteAlphaPlaneChunk();
            png_write_end(m_png, nullptr);
            m_done = true;
        });
    }

    bool IsDone() const { return m_done; }
    uint64_t GetWritten() const { return m_written; }

private:
    bool HasAlphaChannel() const { return (m_colorType & PNG_COLOR_MASK_ALPHA) != 0; }
    int DeflateLevel() const {
        return HasFewColors(m_image, m_colorType) ? kFewColorDeflateLevel : kPictureDeflateLevel;
    }

    static void Append(png_structp png, png_bytep bytes, size_t count) {
        PngWriter& self = *static_cast<PngWriter*>(png_get_io_ptr(png));
        self.m_written += count;
        if (self.m_keep && !TryAppend(self.m_file, {bytes, count})) png_error(png, kNoMemoryToEncode);
    }

    void Open() {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_trap, OnPngError, OnPngWarning);
        m_info = png_create_info_struct(m_png);
        if (!m_info) throw std::bad_alloc();
        png_set_write_fn(m_png, this, Append, [](png_structp) {});
        png_set_compression_level(m_png, DeflateLevel());
        // Paeth alone. Trying all five filters on every row, as libpng does by default, costs more than the deflate at
        // this level and saves less than a byte in a hundred. Palettes and pixels of fewer than 8 bits keep no filter,
        // as libpng gives them.
        if (!HasFewColors(m_image, m_colorType)) png_set_filter(m_png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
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
        if (compress2(m_scratch.data(), &deflatedBytes, m_image.AlphaGetPointer(), planeBytes, DeflateLevel()) !=
            Z_OK) {
            throw std::runtime_error(kNoMemoryToEncode);
        }
        png_write_chunk(m_png, kAlphaPlaneChunk, m_scratch.data(), deflatedBytes);
    }

    const CxImage& m_image;
    const int m_colorType;
    const bool m_keep;
    ErrorTrap m_trap;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    Bytes m_scratch;
    Bytes m_file;
    uint64_t m_written = 0;
    DWORD m_line = 0;
    bool m_done = false;
};

Bytes WritePng(const CxImage& image) { return PngWriter(image, /*keep=*/true).Write(); }

}  // namespace pictrix

CxPngMeter::CxPngMeter(const CxImage& image) : m_image(image) {}

CxPngMeter::~CxPngMeter() = default;

bool CxPngMeter::EncodeUpTo(uint64_t stopAbove) {
    if (m_failed) return false;
    try {
        if (!m_image.IsValid()) throw std::runtime_error("There is no image to encode");
        if (!m_writer) m_writer = std::make_unique<pictrix::PngWriter>(m_image, /*keep=*/false);
        m_writer->WriteUpTo(stopAbove);
        return true;
    } catch (const std::exception&) {
        m_failed = true;
        return false;
    }
}

bool CxPngMeter::IsDone() const { return m_writer && m_writer->IsDone(); }

uint64_t CxPngMeter::GetSize() const { return m_writer ? m_writer->GetWritten() : 0; }

uint64_t CxPngMeter::GetMaxSize() const {
    // Deflate adds at most a few bytes to each stored block of 16 KiB or more, and each chunk 12 bytes to at least
    // 8 KiB, so twice the filtered rows, the alpha plane and the small chunks is a generous ceiling.
    const uint64_t rowBytes = (uint64_t{m_image.GetWidth()} * std::max<DWORD>(m_image.GetBpp(), 8) * 2 + 7) / 8;
    const uint64_t rows = (rowBytes + 1) * m_image.GetHeight();
    const uint64_t alpha = m_image.AlphaIsValid() ? uint64_t{m_image.GetWidth()} * m_image.GetHeight() : 0;
    return 2 * (rows + alpha) + 65536;
}
