/*
 * Decodes a PNG file into a CxImage through libpng, with the steps run in a fixed order under an
 * ErrorTrap. The header step settles the row format, on which image creation, palette and row
 * reading depend. Transparency comes from an alpha channel split off the rows, from a tRNS chunk,
 * or from the private alpha plane chunk, which is available only after png_read_end. The alpha
 * plane is created when first written to, so images without one don't pay for it.
 */
#include <zlib.h>

#include <algorithm>
#include <new>
#include <span>

#include "pictrix/PackedRow.h"
#include "pictrix/Png.h"

namespace pictrix {
namespace {

constexpr size_t kReadBufferBytes = 64 * 1024;

// Expects 8-bit samples, with one alpha byte after the kColorBytes colour bytes of a pixel.
template <size_t kColorBytes>
void SplitAlpha(const uint8_t* in, size_t width, uint8_t* pixels, uint8_t* alpha) {
    for (size_t x = 0; x < width; ++x, in += kColorBytes + 1) {
        for (size_t i = 0; i < kColorBytes; ++i) pixels[x * kColorBytes + i] = in[i];
        alpha[x] = in[kColorBytes];
    }
}

class PngReader {
public:
    explicit PngReader(CxImage& image) : m_image(image) {}
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    // libpng accepts null structures here, so this works however far Open got.
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    // ReadTransparency comes after the rows because palette alpha is looked up through the
    // finished pixels.
    void Read(std::FILE* file) {
        m_trap.Run([&] {
            Open(file);
            ReadHeader();
            CreateImage();
            ReadPalette();
            ReadResolution();
            if (HasAlphaChannel()) {
                ReadRowsWithAlpha();
            } else {
                ReadRows();
                ReadTransparency();
            }
            png_read_end(m_png, m_info);
            ReadAlphaPlaneChunk();
        });
    }

private:
    int ColorType() const { return png_get_color_type(m_png, m_info); }
    bool HasAlphaChannel() const { return (ColorType() & PNG_COLOR_MASK_ALPHA) != 0; }

    void Open(std::FILE* file) {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_trap, OnPngError, OnPngWarning);
        // Given a null m_png this returns null too, so the check below covers both allocations.
        m_info = png_create_info_struct(m_png);
        if (!m_info) throw std::bad_alloc();
        png_init_io(m_png, file);
        png_set_compression_buffer_size(m_png, kReadBufferBytes);
        // Every chunk's CRC is checked, so the second checksum inside the pixel data would only cost time.
        png_set_crc_action(m_png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
        png_set_option(m_png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);

        // Texts and colour profiles are skipped unread.
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        // The negative count above also switches off the optional chunks libpng knows, pHYs among
        // them. Resolution must therefore be turned on again after that call.
        constexpr png_byte kResolutionChunk[] = "pHYs";
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_AS_DEFAULT, kResolutionChunk, 1);
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_ALWAYS, kAlphaPlaneChunk, 1);
    }

    // A chunk is read whole into memory of the size that its header claims. The alpha plane, which follows the pixels,
    // is the only large one kept, and a plane of the image's size deflates to no more than this.
    void AllowAlphaPlaneChunk(png_uint_32 width, png_uint_32 height) {
        const uint64_t limit = compressBound(static_cast<uLong>(uint64_t{width} * height));
        // PNG limits a chunk to 2^31 - 1 bytes, so a higher bound would serve nothing.
        png_set_chunk_malloc_max(m_png, static_cast<png_alloc_size_t>(std::min<uint64_t>(limit, PNG_UINT_31_MAX)));
    }

    // From here on the header describes the rows as they are delivered.
    void ReadHeader() {
        png_read_info(m_png, m_info);
        if (png_get_bit_depth(m_png, m_info) == 16) {
            // Once reduced, the transparent colour could no longer be told from its neighbours.
            if (png_get_valid(m_png, m_info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(m_png);
            png_set_scale_16(m_png);
        }
        png_set_bgr(m_png);
        // Gives 7 for an interlaced file and 1 otherwise. It must be asked for before
        // png_read_update_info, which fixes the transformations.
        m_passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
    }

    void CreateImage() {
        const png_uint_32 width = png_get_image_width(m_png, m_info);
        const png_uint_32 height = png_get_image_height(m_png, m_info);
        RequireLoadableSize(width, height);
        // The limit depends on the dimensions, so it can't be set before the header is read, yet
        // it must be in place before png_read_end meets the chunk.
        AllowAlphaPlaneChunk(width, height);
        const bool isRgb = ColorType() == PNG_COLOR_TYPE_RGB || ColorType() == PNG_COLOR_TYPE_RGB_ALPHA;
        // Grey and palette images keep a depth of 1, 2, 4 or 8 bits, since 16 has been reduced by
        // now.
        Require(m_image.Create(width, height, isRgb ? 24 : png_get_bit_depth(m_png, m_info), CXIMAGE_FORMAT_PNG),
                m_image);
    }

    void ReadPalette() {
        if (ColorType() != PNG_COLOR_TYPE_PALETTE) return m_image.SetGrayPalette();
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(m_png, m_info, &entries, &count);
        for (int i = 0; i < count; ++i) {
            m_image.SetPaletteColor(static_cast<uint8_t>(i), {entries[i].blue, entries[i].green, entries[i].red, 0});
        }
    }

    void ReadResolution() {
        // libpng returns 0 if the file has no resolution or doesn't give it in metres. 2835 pixels
        // per metre correspond to 2835 x 0.0254, about 72 per inch.
        m_image.SetXDPI(ToDpi(png_get_x_pixels_per_meter(m_png, m_info), kMetersPerInch));
        m_image.SetYDPI(ToDpi(png_get_y_pixels_per_meter(m_png, m_info), kMetersPerInch));
    }

    void ReadRows() {
        for (int pass = 0; pass < m_passes; ++pass) {
            for (DWORD line = 0; line < m_image.GetHeight(); ++line) {
                // In an interlaced file a pass fills in only some of the pixels, so the same row
                // has to be handed over in every pass with its earlier contents intact.
                png_read_row(m_png, m_image.GetBits(RowOfLine(m_image, line)), nullptr);
            }
        }
    }

    // One line of scratch memory does, unless interlacing comes back to every line.
    void ReadRowsWithAlpha() {
        const size_t lineBytes = png_get_rowbytes(m_png, m_info);
        const size_t keptLines = m_passes > 1 ? m_image.GetHeight() : 1;
        m_scratch = ByteBuffer(lineBytes * keptLines);
        if (!m_scratch.Data()) throw std::bad_alloc();
        const auto split = m_image.IsIndexed() ? SplitAlpha<1> : SplitAlpha<3>;
        for (int pass = 1; pass <= m_passes; ++pass) {
            for (DWORD line = 0; line < m_image.GetHeight(); ++line) {
                // With one kept line the remainder is 0 and the same memory is reused; with all
                // lines kept it is the line number.
                uint8_t* mixed = m_scratch.Data() + line % keptLines * lineBytes;
                png_read_row(m_png, mixed, nullptr);
                // Only the last pass completes a line, so splitting earlier would copy unfinished
                // pixels.
                if (pass < m_passes) continue;
                const DWORD row = RowOfLine(m_image, line);
                split(mixed, m_image.GetWidth(), m_image.GetBits(row), AlphaRow(row));
            }
        }
    }

    void ReadTransparency() {
        png_bytep entryAlpha = nullptr;
        int entries = 0;
        png_color_16p key = nullptr;
        if (!png_get_tRNS(m_png, m_info, &entryAlpha, &entries, &key)) return;

        if (ColorType() == PNG_COLOR_TYPE_PALETTE) {
            ApplyPaletteAlpha({entryAlpha, static_cast<size_t>(entries)});
        } else if (ColorType() == PNG_COLOR_TYPE_GRAY) {
            // The grey key is a sample at the file's own depth, and these samples are stored
            // unchanged as indices.
            m_image.SetTransIndex(key->gray);
        } else {
            // 16-bit images with a transparent colour have gained an alpha channel and don't get
            // here, so the samples fit into a byte.
            const auto byte = [](png_uint_16 sample) { return static_cast<uint8_t>(sample); };
            m_image.SetTransColor({byte(key->blue), byte(key->green), byte(key->red), 0});
        }
    }

    // One clear entry among opaque ones is a transparent index; anything richer needs the alpha plane.
    void ApplyPaletteAlpha(std::span<const png_byte> entryAlpha) {
        // Alphas 255, 0, 255 make entry 1 the transparent index; 255, 128 or two clear entries
        // lead to the plane.
        const auto notOpaque = std::ranges::count_if(entryAlpha, [](png_byte alpha) { return alpha != 255; });
        if (notOpaque == 0) return;
        const auto clear = std::ranges::find(entryAlpha, 0);
        if (notOpaque == 1 && clear != entryAlpha.end()) {
            return m_image.SetTransIndex(static_cast<int32_t>(clear - entryAlpha.begin()));
        }
        for (DWORD row = 0; row < m_image.GetHeight(); ++row) {
            const uint8_t* indices = m_image.GetBits(row);
            uint8_t* alpha = AlphaRow(row);
            for (DWORD x = 0; x < m_image.GetWidth(); ++x) {
                const uint8_t index = IndexAt(indices, x, m_image.GetBpp());
                // The list may be shorter than the palette. Pixels of the entries beyond it keep
                // the value that the new plane starts with.
                if (index < entryAlpha.size()) alpha[x] = entryAlpha[index];
            }
        }
    }

    void ReadAlphaPlaneChunk() {
        png_unknown_chunkp chunk = nullptr;
        if (png_get_unknown_chunks(m_png, m_info, &chunk) == 0) return;
        const uLongf planeBytes = uLongf{m_image.GetWidth()} * m_image.GetHeight();
        // Holds the room available on entry and the bytes produced on return. A plane that is too
        // long makes uncompress fail, and one that is too short shows up in the comparison.
        uLongf inflatedBytes = planeBytes;
        if (uncompress(AlphaRow(0), &inflatedBytes, chunk->data, chunk->size) != Z_OK || inflatedBytes != planeBytes) {
            throw std::runtime_error("The alpha plane is damaged");
        }
    }

    // Makes the plane on first use.
    uint8_t* AlphaRow(DWORD row) {
        // Runs for every row, so it relies on AlphaCreate keeping a plane that already exists.
        Require(m_image.AlphaCreate(), m_image);
        return m_image.AlphaGetPointer(0, static_cast<int32_t>(row));
    }

    CxImage& m_image;
    ErrorTrap m_trap;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_passes = 1;
    ByteBuffer m_scratch;
};

}  // namespace

void ReadPng(std::FILE* file, CxImage& image) { PngReader(image).Read(file); }

}  // namespace pictrix
