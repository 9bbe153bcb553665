/*
 * Decodes JPEG files into a CxImage and encodes a CxImage into JPEG bytes through libjpeg. Reader
 * and writer run their libjpeg calls inside an ErrorTrap, and the callbacks leave libjpeg by
 * springing that trap, which they reach through the codec's err pointer. Lines go directly between
 * codec and image where the layouts agree; four-ink input and palette images pass through a
 * scratch line. Compressed output gathers in JpegOutput, whose bytes are taken once compression
 * has finished.
 */
#include <utility>

#include "pictrix/Codecs.h"
#include "pictrix/PackedRow.h"

// These two need <cstdio> before them, and this order.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace pictrix {
namespace {

constexpr UINT8 kDotsPerInch = 1;
constexpr UINT8 kDotsPerCentimeter = 2;
constexpr double kCentimetersPerInch = 2.54;

// Prints nothing, and ends the work at the first sign of lost data, where libjpeg would go on with made-up pixels.
class JpegErrors : public jpeg_error_mgr {
public:
    // jpeg_std_error fills in the whole handler table, so the two replacements must be set after
    // it.
    JpegErrors() {
        jpeg_std_error(this);
        error_exit = OnError;
        emit_message = OnMessage;
    }

    ErrorTrap trap;

private:
    [[noreturn]] static void OnError(j_common_ptr codec) {
        std::array<char, JMSG_LENGTH_MAX> message{};
        codec->err->format_message(codec, message.data());
        // The cast holds because both codecs point err at a JpegErrors. Spring doesn't return, as
        // libjpeg demands of error_exit.
        static_cast<JpegErrors*>(codec->err)->trap.Spring(message.data());
    }

    static void OnMessage(j_common_ptr codec, int level) {
        // Oddities of real scanners' files that leave the picture whole.
        constexpr std::array kHarmless{JWRN_ADOBE_XFORM, JWRN_EXTRANEOUS_DATA, JWRN_JFIF_MAJOR, JWRN_NOT_SEQUENTIAL};
        // libjpeg passes -1 for warnings and 0 or more for trace messages, which are dropped here.
        const bool isWarning = level < 0;
        if (isWarning && std::ranges::count(kHarmless, codec->err->msg_code) == 0) OnError(codec);
    }
};

class JpegReader {
public:
    // err must be set before jpeg_create_decompress, which can already report errors through it
    // and keeps it while clearing the rest of the structure.
    explicit JpegReader(CxImage& image) : m_image(image) { m_codec.err = &m_errors; }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    // Also works if creation failed early: in the zeroed structure the memory manager is null, and
    // libjpeg then has nothing to release.
    ~JpegReader() { jpeg_destroy_decompress(&m_codec); }

    void Read(std::FILE* file) {
        m_errors.trap.Run([&] {
            jpeg_create_decompress(&m_codec);
            jpeg_stdio_src(&m_codec, file);
            jpeg_read_header(&m_codec, TRUE);
            // The output colour space can be chosen only between reading the header and starting
            // decompression. Blue first is the byte order of 24-bit images here, so lines can be
            // decoded in place.
            if (m_codec.out_color_space == JCS_RGB) m_codec.out_color_space = JCS_EXT_BGR;
            CreateImage();
            jpeg_start_decompress(&m_codec);
            while (m_codec.output_scanline < m_codec.output_height) ReadLine();
            jpeg_finish_decompress(&m_codec);
        });
    }

private:
    void CreateImage() {
        if (m_codec.out_color_space == JCS_UNKNOWN) throw std::runtime_error("Unsupported JPEG colour space");
        // Checked before Create, so a header with huge dimensions is refused before memory for the
        // pixels is requested.
        RequireLoadableSize(m_codec.image_width, m_codec.image_height);
        const DWORD bpp = m_codec.out_color_space == JCS_GRAYSCALE ? 8 : 24;
        Require(m_image.Create(m_codec.image_width, m_codec.image_height, bpp, CXIMAGE_FORMAT_JPG), m_image);
        m_image.SetGrayPalette();
        // With any other unit the densities only give the shape of a pixel, so the image's
        // resolution is left alone. 118 dots per centimetre become 118 x 2.54, about 300 per inch.
        if (m_codec.density_unit == kDotsPerInch || m_codec.density_unit == kDotsPerCentimeter) {
            const double unitsPerInch = m_codec.density_unit == kDotsPerInch ? 1 : kCentimetersPerInch;
            m_image.SetXDPI(ToDpi(m_codec.X_density, unitsPerInch));
            m_image.SetYDPI(ToDpi(m_codec.Y_density, unitsPerInch));
        }
    }

    void ReadLine() {
        // output_scanline counts from the top of the picture, and RowOfLine turns it into the
        // image's own row number.
        JSAMPROW row = m_image.GetBits(RowOfLine(m_image, m_codec.output_scanline));
        if (m_codec.out_color_space == JCS_CMYK) return ReadInkLine(row);
        jpeg_read_scanlines(&m_codec, &row, 1);
    }

    // Four-ink files store each ink inverted: 255 is bare paper.
    void ReadInkLine(uint8_t* out) {
        m_inks.resize(size_t{4} * m_image.GetWidth());
        JSAMPROW inks = m_inks.data();
        jpeg_read_scanlines(&m_codec, &inks, 1);
        for (DWORD x = 0; x < m_image.GetWidth(); ++x, inks += 4) {
            // Going from yellow through magenta to cyan yields blue, green and red. Each is scaled
            // by black, with 127 added for rounding: ink 200 with black 128 gives (25600 + 127) /
            // 255 = 100.
            for (int ink = 2; ink >= 0; --ink) *out++ = static_cast<uint8_t>((inks[ink] * inks[3] + 127) / 255);
        }
    }

    CxImage& m_image;
    JpegErrors m_errors;
    jpeg_decompress_struct m_codec{};
    Bytes m_inks;
};

// Collects the file in memory, a block at a time.
class JpegOutput : public jpeg_destination_mgr {
public:
    JpegOutput() : jpeg_destination_mgr{} {
        // Flushing zero bytes appends nothing but points libjpeg at the empty block.
        init_destination = [](j_compress_ptr codec) { Flush(codec, 0); };
        // libjpeg expects the entire block to be taken here, whatever free_in_buffer says at that
        // moment.
        empty_output_buffer = [](j_compress_ptr codec) { return Flush(codec, kBlockBytes); };
        // Only the used part of the last block counts: with 96 bytes free, 4000 are appended.
        term_destination = [](j_compress_ptr codec) { Flush(codec, kBlockBytes - codec->dest->free_in_buffer); };
    }

    Bytes Take() { return std::move(m_file); }

private:
    static constexpr size_t kBlockBytes = 4096;

    static boolean Flush(j_compress_ptr codec, size_t count) {
        auto& self = *static_cast<JpegOutput*>(codec->dest);
        if (!TryAppend(self.m_file, {self.m_block.data(), count})) {
            static_cast<JpegErrors*>(codec->err)->trap.Spring(kNoMemoryToEncode);
        }
        self.next_output_byte = self.m_block.data();
        self.free_in_buffer = kBlockBytes;
        return TRUE;
    }

    std::array<uint8_t, kBlockBytes> m_block{};
    Bytes m_file;
};

// The palette may hold its greys in any order, since Samples looks the colours up. An image
// without a palette is never treated as grey, even if its pixels are.
bool HasOnlyGrays(const CxImage& image) {
    return image.IsIndexed() && std::all_of(image.GetPalette(), image.GetPalette() + image.GetNumColors(),
                                            [](CxImage::Color color) { return CxImage::Saturation(color) == 0; });
}

// The JPEG header holds densities in 16 bits: 70000 is cut to 65535, and zero or less becomes the
// default.
UINT16 Density(int32_t dpi) { return static_cast<UINT16>(dpi > 0 ? std::min(dpi, 0xFFFF) : CxImage::kDefaultDpi); }

// JPEG has neither palettes nor transparency: indices become their colours, and the alpha plane is left out.
class JpegWriter {
public:
    explicit JpegWriter(const CxImage& image) : m_image(image), m_isGray(HasOnlyGrays(image)) {
        m_codec.err = &m_errors;
    }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;
    ~JpegWriter() { jpeg_destroy_compress(&m_codec); }

    Bytes Write() {
        m_errors.trap.Run([this] {
            jpeg_create_compress(&m_codec);
            Configure();
            jpeg_start_compress(&m_codec, TRUE);
            // jpeg_write_scanlines advances next_scanline, which moves the loop on.
            while (m_codec.next_scanline < m_codec.image_height) {
                // libjpeg only reads the line, but lacks the const.
                auto* line = const_cast<JSAMPROW>(Samples(RowOfLine(m_image, m_codec.next_scanline)));
                jpeg_write_scanlines(&m_codec, &line, 1);
            }
            jpeg_finish_compress(&m_codec);
        });
        return m_output.Take();
    }

private:
    void Configure() {
        // Has to follow jpeg_create_compress, which clears the structure apart from err and the
        // client data.
        m_codec.dest = &m_output;
        m_codec.image_width = m_image.GetWidth();
        m_codec.image_height = m_image.GetHeight();
        m_codec.input_components = m_isGray ? 1 : 3;
        m_codec.in_color_space = m_isGray ? JCS_GRAYSCALE : JCS_EXT_BGR;
        // Picks its settings from in_color_space, which must be known by now, and resets quality
        // and density, which must therefore come later.
        jpeg_set_defaults(&m_codec);
        jpeg_set_quality(&m_codec, m_image.GetJpegQuality(), TRUE);
        m_codec.density_unit = kDotsPerInch;
        m_codec.X_density = Density(m_image.GetXDPI());
        m_codec.Y_density = Density(m_image.GetYDPI());
    }

    // The result is valid until the next call, because palette images reuse m_samples. Without a
    // palette it points into the image itself.
    const uint8_t* Samples(DWORD row) {
        const uint8_t* pixels = m_image.GetBits(row);
        const CxImage::Color* palette = m_image.GetPalette();
        if (!palette) return pixels;

        const DWORD width = m_image.GetWidth();
        const DWORD bpp = m_image.GetBpp();
        m_samples.resize(size_t{width} * m_codec.input_components);
        uint8_t* out = m_samples.data();
        for (DWORD x = 0; x < width; ++x) {
            const CxImage::Color color = palette[IndexAt(pixels, x, bpp)];
            *out++ = color.blue;
            // In a grey palette the three components are equal, so blue alone is the sample.
            if (m_isGray) continue;
            *out++ = color.green;
            *out++ = color.red;
        }
        return m_samples.data();
    }

    const CxImage& m_image;
    const bool m_isGray;
    JpegErrors m_errors;
    JpegOutput m_output;
    jpeg_compress_struct m_codec{};
    Bytes m_samples;
};

}  // namespace

void ReadJpeg(std::FILE* file, CxImage& image) { JpegReader(image).Read(file); }

Bytes WriteJpeg(const CxImage& image) { return JpegWriter(image).Write(); }

}  // namespace pictrix
