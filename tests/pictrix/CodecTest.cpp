/*
 * Checks reading and writing of PNG and JPEG files by CxImage, and the size that CxPngMeter
 * predicts for a PNG. Files come from two sources: Encoded uses the library's own writer, while
 * FileOf and FourInkJpeg call libpng and libjpeg directly to make kinds of file to be read as
 * foreign ones. The fixture's Load writes the bytes to a temporary folder and reads them back, and
 * Pixels, Alpha and Palette turn the image into vectors to compare. The later tests turn to
 * damaged files, bounds on size and memory, file names and failed writes.
 */
#include <gmock/gmock.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pictrix/CxImage.h"
#include "pictrix/CxPngMeter.h"

// Needs <cstdio> before it.
#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Color = CxImage::Color;
using testing::ElementsAre;

// A PNG file as another program would write it.
struct ForeignPng {
    uint32_t width = 2;
    int depth = 8;
    int colorType = PNG_COLOR_TYPE_GRAY;
    // Packed as in the file: top row first, several pixels to a byte below 8 bits, high byte first
    // at 16.
    std::vector<Bytes> lines;
    bool interlaced = false;
    std::vector<png_color> palette;
    // May be shorter than the palette; the entries left over are opaque.
    Bytes paletteAlpha;
    // Below 0 the file gets no transparent gray. The value is compared at the file's own depth, so
    // it may need 16 bits.
    int transparentGray = -1;
    uint32_t pixelsPerMeter = 0;
    // When set, the height that the header claims; the file then ends after `lines`.
    uint32_t claimedHeight = 0;
};

// Takes a copy of the model because libpng wants pointers to rows and palette that are not const.
Bytes FileOf(ForeignPng model) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp from, png_bytep bytes, size_t count) {
        std::copy_n(bytes, count, std::back_inserter(*static_cast<Bytes*>(png_get_io_ptr(from))));
    };
    // The empty flush function is needed: given none, libpng falls back on its own, which would
    // take the pointer to the vector for a FILE.
    png_set_write_fn(png, &file, append, [](png_structp) {});
    // The flag for interlacing goes in as a number: true is 1, which is PNG_INTERLACE_ADAM7.
    png_set_IHDR(png, info, model.width, model.claimedHeight ? model.claimedHeight : model.lines.size(), model.depth,
                 model.colorType, model.interlaced, 0, 0);
    if (!model.palette.empty()) png_set_PLTE(png, info, model.palette.data(), model.palette.size());
    if (!model.paletteAlpha.empty())
        png_set_tRNS(png, info, model.paletteAlpha.data(), model.paletteAlpha.size(), nullptr);
    const png_color_16 key{.gray = static_cast<png_uint_16>(model.transparentGray)};
    if (model.transparentGray >= 0) png_set_tRNS(png, info, nullptr, 0, &key);
    if (model.pixelsPerMeter) png_set_pHYs(png, info, model.pixelsPerMeter, model.pixelsPerMeter, PNG_RESOLUTION_METER);
    // Writes the chunks set so far, so palette, transparency and resolution have to be set before
    // it.
    png_write_info(png, info);
    if (model.claimedHeight) {
        // An empty data chunk follows the header, so a reader gets past the header and finds no
        // rows behind it.
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), nullptr, 0);
    } else {
        std::vector<png_bytep> lines;
        for (Bytes& line : model.lines) lines.push_back(line.data());
        // Goes over the rows once for each pass when the file is interlaced, which writing them
        // one by one would leave to the caller.
        png_write_image(png, lines.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return file;
}

// A progressive 8 x 8 four-ink JPEG file of one colour, at 118 dots a centimetre.
Bytes FourInkJpeg(const Bytes& inks) {
    jpeg_error_mgr errors{};
    jpeg_compress_struct codec{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    // Has to be large enough for the whole file: when the buffer is full, libjpeg goes on in a
    // larger one of its own and this vector would miss the result.
    Bytes file(4096);
    uint8_t* buffer = file.data();
    unsigned long size = file.size();
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = codec.image_height = 8;
    codec.input_components = 4;
    codec.in_color_space = JCS_CMYK;
    // Chooses by the colour space set above, and for four inks turns the JFIF header off. That
    // header carries the density, so it is turned on again afterwards.
    jpeg_set_defaults(&codec);
    jpeg_simple_progression(&codec);
    codec.write_JFIF_header = TRUE;
    codec.density_unit = 2;
    codec.X_density = codec.Y_density = 118;
    jpeg_start_compress(&codec, TRUE);
    Bytes line(32);
    for (size_t i = 0; i < line.size(); ++i) line[i] = inks[i % 4];
    for (JSAMPROW row = line.data(); codec.next_scanline < 8;) jpeg_write_scanlines(&codec, &row, 1);
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    // The size is final once jpeg_finish_compress has run; until then it is that of the buffer.
    file.resize(size);
    return file;
}

// The seed is the depth, so two calls with the same arguments give the same image.
CxImage Noise(DWORD width, DWORD height, DWORD bpp) {
    std::mt19937 random(bpp);
    CxImage image(width, height, bpp);
    for (DWORD i = 0; i < image.GetNumColors(); ++i) image.SetPaletteColor(i, static_cast<DWORD>(random()));
    for (DWORD y = 0; y < height; ++y) {
        // Without std::ref the generator would be copied for each row, and the rows would come out
        // alike.
        if (bpp == 24) std::generate_n(image.GetBits(y), 3 * width, std::ref(random));
        for (DWORD x = 0; x < width; ++x) image.SetPixelIndex(x, y, static_cast<uint8_t>(random()));
    }
    return image;
}

// Without padding, row 0 first.
Bytes Pixels(const CxImage& image) {
    Bytes bytes;
    for (DWORD y = 0; y < image.GetHeight(); ++y) {
        // Rounds up to whole bytes: 13 pixels of 2 bits are 26 bits, and (26 + 7) / 8 = 4 bytes.
        std::copy_n(image.GetBits(y), (image.GetWidth() * image.GetBpp() + 7) / 8, std::back_inserter(bytes));
    }
    return bytes;
}

// Empty when the image has no alpha, so a comparison also notices alpha that appears or gets lost.
// The values lie in one block, without padding between rows.
Bytes Alpha(const CxImage& image) {
    if (!image.AlphaIsValid()) return {};
    return {image.AlphaGetPointer(), image.AlphaGetPointer() + image.GetWidth() * image.GetHeight()};
}

std::vector<Color> Palette(const CxImage& image) {
    return {image.GetPalette(), image.GetPalette() + image.GetNumColors()};
}

Bytes Encoded(CxImage image, DWORD type) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(image.Encode(buffer, size, type)) << image.GetLastError();
    Bytes bytes(buffer, buffer + size);
    // Encode hands over the buffer, and the caller gives it back through FreeMemory once the bytes
    // are copied.
    CxImage::FreeMemory(buffer);
    return bytes;
}

class Codecs : public testing::Test {
protected:
    Codecs() { std::filesystem::create_directory(m_folder); }
    ~Codecs() override { std::filesystem::remove_all(m_folder); }

    std::wstring PathOf(const wchar_t* name) const { return m_folder.wstring() + L"/" + name; }

    // The name has no extension, so with an unknown type the format must be found from the
    // contents. The stream is a temporary that closes at the end of its statement; the bytes are
    // therefore on disk before the image opens the file.
    CxImage Load(const Bytes& file, DWORD type = CXIMAGE_FORMAT_UNKNOWN) const {
        std::ofstream(m_folder / "image", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), file.size());
        return {PathOf(L"image").c_str(), type};
    }

    // The random number keeps apart test runs that share the temporary directory, as the
    // destructor removes the whole folder.
    const std::filesystem::path m_folder = testing::TempDir() + "pictrix-" + std::to_string(std::random_device()());
};

TEST_F(Codecs, PngRoundTripKeepsEverything) {
    for (const DWORD bpp : {1, 2, 4, 8, 24}) {
        // The bits of the variant switch features on: 1 a gray palette, 2 a transparent index or
        // colour, 4 an alpha channel. Variant 5 is thus gray with alpha.
        for (int variant = 0; variant < 8; ++variant) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, variant " << variant);
            CxImage image = Noise(13, 5, bpp);
            // The two differ so that a swap would show. PNG stores whole dots per metre: 391 dpi
            // is 15393.7, stored as 15394, which reads back as 391 after rounding.
            image.SetXDPI(204);
            image.SetYDPI(391);
            if (variant & 1) image.SetGrayPalette();
            if (variant & 2) bpp == 24 ? image.SetTransColor({1, 2, 3, 0}) : image.SetTransIndex(1);
            if ((variant & 4) && image.AlphaCreate()) std::generate_n(image.AlphaGetPointer(), 65, std::mt19937());

            const CxImage loaded = Load(Encoded(image, CXIMAGE_FORMAT_PNG));
            ASSERT_EQ(loaded.GetBpp(), bpp) << loaded.GetLastError();
            EXPECT_EQ(loaded.GetType(), CXIMAGE_FORMAT_PNG);
            EXPECT_EQ(Pixels(loaded), Pixels(image));
            EXPECT_EQ(Palette(loaded), Palette(image));
            EXPECT_EQ(Alpha(loaded), Alpha(image));
            EXPECT_EQ(loaded.GetTransIndex(), image.GetTransIndex());
            EXPECT_EQ(loaded.GetTransColor(), image.GetTransColor());
            EXPECT_EQ(loaded.GetXDPI(), 204);
            EXPECT_EQ(loaded.GetYDPI(), 391);
        }
    }
}

TEST_F(Codecs, APngMeterCountsWhatEncodeWritesAndCanStopOnTheWay) {
    CxImage withAlpha = Noise(600, 400, 24);
    withAlpha.AlphaCreate();
    // Makes the first 100 rows of alpha fully transparent.
    std::fill_n(withAlpha.AlphaGetPointer(), 600 * 100, 0);
    CxImage palette = Noise(600, 400, 4);
    palette.AlphaCreate();
    for (const CxImage& image : {Noise(600, 400, 1), Noise(600, 400, 8), Noise(600, 400, 24), withAlpha, palette}) {
        SCOPED_TRACE(testing::Message() << image.GetBpp() << " bits, alpha " << image.AlphaIsValid());
        const uint64_t whole = Encoded(image, CXIMAGE_FORMAT_PNG).size();
        CxPngMeter full(image);
        EXPECT_TRUE(full.EncodeUpTo(UINT64_MAX));
        EXPECT_TRUE(full.IsDone());
        EXPECT_EQ(full.GetSize(), whole);
        EXPECT_GE(full.GetMaxSize(), whole);

        CxPngMeter steps(image);
        // The bound that comes twice is already passed at the second call, which must still
        // succeed. A true result means that nothing failed, not that the end is reached; IsDone
        // tells that. The size may go past the bound, but not as far as the whole file.
        for (const uint64_t bound : {uint64_t{0}, whole / 3, whole / 3, whole / 2}) {
            EXPECT_TRUE(steps.EncodeUpTo(bound));
            EXPECT_FALSE(steps.IsDone());
            EXPECT_GT(steps.GetSize(), bound);
            EXPECT_LT(steps.GetSize(), whole);
        }
        // A bound equal to the full size is enough to finish.
        EXPECT_TRUE(steps.EncodeUpTo(whole));
        EXPECT_TRUE(steps.IsDone());
        EXPECT_EQ(steps.GetSize(), whole);
    }
    EXPECT_FALSE(CxPngMeter(CxImage()).EncodeUpTo(UINT64_MAX));
}

// A line {1, 2, 3} of red, green and blue comes back as {3, 2, 1}, and the last line of the file
// comes first. In the third row both grays shrink to 64, yet only 0x4041 is transparent, so the
// key must be compared before the low byte is dropped.
TEST_F(Codecs, ForeignPngsComeBottomLineFirstAndBlueFirst) {
    struct Case {
        ForeignPng png;
        Bytes pixels;
        Bytes alpha;
    };
    const Case cases[] = {
        {{.depth = 2, .lines = {{0x10}, {0xB0}}}, {0xB0, 0x10}},
        {{.depth = 16, .lines = {{0xFF, 0xFF, 0x40, 0x40}}}, {255, 64}},
        {{.depth = 16, .lines = {{0x40, 0x40, 0x40, 0x41}}, .transparentGray = 0x4041}, {64, 64}, {255, 0}},
        {{.colorType = PNG_COLOR_TYPE_GA, .lines = {{1, 2, 3, 4}, {5, 6, 7, 8}}}, {5, 7, 1, 3}, {6, 8, 2, 4}},
        {{.width = 1, .colorType = PNG_COLOR_TYPE_RGB, .lines = {{1, 2, 3}, {4, 5, 6}}}, {6, 5, 4, 3, 2, 1}},
        {{.width = 1, .depth = 16, .colorType = PNG_COLOR_TYPE_RGBA, .lines = {{1, 1, 2, 2, 3, 3, 4, 4}}},
         {3, 2, 1},
         {4}},
        {{.width = 3,
          .depth = 4,
          .colorType = PNG_COLOR_TYPE_PALETTE,
          .lines = {{0x01, 0x20}},
          .palette = {{}, {}, {}},
          .paletteAlpha = {0, 128}},
         {0x01, 0x20},
         {0, 128, 255}},
    };
    for (Case each : cases) {
        // The order of storage must make no difference to the result.
        for (const bool interlaced : {false, true}) {
            each.png.interlaced = interlaced;
            const CxImage image = Load(FileOf(each.png));
            EXPECT_EQ(Pixels(image), each.pixels) << image.GetLastError();
            EXPECT_EQ(Alpha(image), each.alpha);
            EXPECT_EQ(image.IsGrayScale(), (each.png.colorType & PNG_COLOR_MASK_COLOR) == 0);
        }
    }
}

TEST_F(Codecs, ResolutionsAreRounded) {
    // 11811 dots a metre are 299.9994 dpi and 5905 are 149.99, so cutting off would give 299 and
    // 149. 3 a metre would round to 0 and gets 96, as does a file that states nothing.
    for (const auto& [perMeter, dpi] : {std::pair{11811u, 300}, {5905u, 150}, {0u, 96}, {3u, 96}}) {
        EXPECT_EQ(Load(FileOf({.lines = {{0, 0}}, .pixelsPerMeter = perMeter})).GetYDPI(), dpi);
    }
    // 118 dots a centimetre * 2.54 = 299.72.
    EXPECT_EQ(Load(FourInkJpeg({0, 0, 0, 0})).GetXDPI(), 300);
}

TEST_F(Codecs, JpegKeepsColorsGraysAndResolution) {
    CxImage indexed(16, 32, 1);
    indexed.SetXDPI(200);
    // Rows 0 to 15 take index 1. The edge at row 16 falls between blocks, even where colour is
    // stored at half the resolution, so the two colours do not bleed into each other.
    for (int y = 0; y < 16; ++y) std::fill_n(indexed.GetBits(y), 2, 0xFF);

    indexed.SetPaletteColor(1, Color{200, 100, 20, 0});
    const CxImage color = Load(Encoded(indexed, CXIMAGE_FORMAT_JPG));
    // The first pass starts from a palette, the second from the 24-bit image that came out of it.
    const CxImage again = Load(Encoded(color, CXIMAGE_FORMAT_JPG), CXIMAGE_FORMAT_JPG);
    ASSERT_EQ(again.GetBpp(), 24u);
    EXPECT_NEAR(again.GetBits(0)[0], 200, 4);
    EXPECT_NEAR(again.GetBits(0)[2], 20, 4);
    EXPECT_NEAR(again.GetBits(31)[0], 0, 4);
    EXPECT_EQ(again.GetXDPI(), 200);

    // Now both colours in use are gray, and the file must come back as a gray image.
    indexed.SetPaletteColor(1, 0x808080);
    const CxImage gray = Load(Encoded(indexed, CXIMAGE_FORMAT_JPG));
    EXPECT_TRUE(gray.IsGrayScale());
    EXPECT_NEAR(gray.GetPixelIndex(0, 0), 128, 2);

    const CxImage inks = Load(FourInkJpeg({0, 128, 255, 128}));
    ASSERT_TRUE(inks.IsValid());
    // The inks are stored inverted, so 255 means none. Each colour is its ink times black: blue
    // 255 * 128 / 255 = 128, green 128 * 128 / 255 = 64, red 0.
    EXPECT_THAT(Bytes(inks.GetBits(), inks.GetBits() + 3), ElementsAre(128, 64, 0));
}

TEST_F(Codecs, JpegQualityDecidesTheSize) {
    CxImage image = Noise(128, 128, 24);
    const size_t fine = Encoded(image, CXIMAGE_FORMAT_JPG).size();
    image.SetJpegQuality(20);
    EXPECT_LT(Encoded(image, CXIMAGE_FORMAT_JPG).size(), fine / 2);
}

TEST_F(Codecs, BadFilesGiveAnInvalidImageAndAReasonInSilence) {
    const Bytes png = Encoded(Noise(40, 40, 24), CXIMAGE_FORMAT_PNG);
    const Bytes jpeg = Encoded(Noise(40, 40, 24), CXIMAGE_FORMAT_JPG);
    std::vector<Bytes> files = {{}, {'G', 'I', 'F'}, FileOf({.width = 900'000, .claimedHeight = 900'000})};
    for (const Bytes& whole : {png, jpeg}) {
        // Cuts the file off after 1, 98, 195 and so on bytes, so the end falls in headers as well
        // as in pixel data.
        for (size_t size = 1; size < whole.size(); size += 97) files.emplace_back(whole.begin(), whole.begin() + size);
        files.push_back(whole);
        // In a JPEG file these two bytes are the marker for the end of the image, here three
        // quarters of the way through; in a PNG file they damage the data.
        std::ranges::copy(Bytes{0xFF, 0xD9}, files.back().begin() + whole.size() * 3 / 4);
    }

    // libpng and libjpeg print their complaints to stderr by default, which must not happen here.
    testing::internal::CaptureStderr();
    for (const Bytes& file : files) {
        const CxImage image = Load(file);
        EXPECT_FALSE(image.IsValid()) << file.size();
        EXPECT_STRNE(image.GetLastError(), "");
    }
    EXPECT_FALSE(Load(jpeg, CXIMAGE_FORMAT_PNG).IsValid());
    EXPECT_FALSE(CxImage(PathOf(L"missing").c_str(), CXIMAGE_FORMAT_PNG).IsValid());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Codecs, FilesThatClaimMorePixelsThanTheBoundAreRefusedUnread) {
    // Interlaced colour and alpha: rows and their scratch lines would take 5.6 GB.
    const Bytes bomb =
        FileOf({.width = 4100, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .interlaced = true, .claimedHeight = 196'608});
    // So small a file holds no rows, and the refusal must rest on the header: 4100 * 196608 =
    // 806,092,800 pixels.
    ASSERT_LT(bomb.size(), 100u);
    ASSERT_EQ(CxImage::GetMaxFilePixels(), CxImage::kDefaultMaxFilePixels);
    const CxImage refused = Load(bomb);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_STREQ(refused.GetLastError(), "The file claims 4100 x 196608 pixels, more than the 640000000 allowed");

    // The bound is shared by the whole process. The destructor puts it back however the test ends,
    // as later tests would otherwise be held to 1199 pixels.
    struct RestoreBound {
        ~RestoreBound() { CxImage::SetMaxFilePixels(CxImage::kDefaultMaxFilePixels); }
    } restore;
    for (const DWORD type : {CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_JPG}) {
        SCOPED_TRACE(type);
        const Bytes file = Encoded(Noise(40, 30, 24), type);
        // The bound itself is allowed: 40 * 30 = 1200 pixels pass at 1200 and fail at 1199.
        CxImage::SetMaxFilePixels(40 * 30);
        EXPECT_TRUE(Load(file).IsValid());
        CxImage::SetMaxFilePixels(40 * 30 - 1);
        EXPECT_STREQ(Load(file).GetLastError(), "The file claims 40 x 30 pixels, more than the 1199 allowed");
    }
}

// Where a chunk's header claims more bytes than the image can use, the reader takes no memory for them: a file of a
// few bytes would otherwise have it ask for two gigabytes. The peak of the address space starts afresh in the child.
TEST_F(Codecs, AChunkThatClaimsGigabytesTakesNoMemoryForThem) {
    // Peak address space of this process in KiB, from Linux's /proc. It gives 0 when the line is
    // not found, which the assertion below turns into a failure.
    const auto peakKib = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmPeak:")) return std::stoull(line.substr(7));
        return 0ull;
    };
    Bytes file = FileOf({.lines = {{0, 0}}});
    // A string_view leaves out the closing zero of the literal, which would spoil the match. The
    // length stands in the 4 bytes before the name.
    const auto end = std::ranges::search(file, std::string_view("IEND")).begin() - 4;  // the end chunk's length
    file.erase(end, file.end());
    // The length 0x7FFFFFFF claims 2,147,483,647 bytes, of which 4 follow.
    std::ranges::copy(Bytes{0x7F, 0xFF, 0xFF, 0xFF, 'a', 'l', 'P', 'H', 0, 0, 0, 0}, std::back_inserter(file));
    ASSERT_GT(peakKib(), 0u);
    // The exit code carries the verdict out of the child: 0 when the file was refused and the peak
    // grew by less than 256 MiB.
    EXPECT_EXIT(
        {
            const auto before = peakKib();
            const bool valid = Load(file).IsValid();
            std::exit(!valid && peakKib() - before < 256 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Codecs, PathsNeedNotBeAscii) {
    // The last character lies beyond 16 bits. The check through a u8 path shows that the name
    // reaches the disk as UTF-8.
    const std::wstring path = PathOf(L"\u00e9\u9801\U0001F4C4.png");
    ASSERT_TRUE(Noise(3, 3, 8).Save(path.c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_TRUE(std::filesystem::exists(m_folder / u8"\u00e9\u9801\U0001F4C4.png"));
    EXPECT_TRUE(CxImage(path.c_str(), CXIMAGE_FORMAT_PNG).IsValid());
}

TEST_F(Codecs, FailuresToWriteAreReported) {
    // On Linux this device opens as usual and then fails the writes for want of space, so the
    // failure shows up after opening.
    EXPECT_FALSE(Noise(3, 3, 8).Save(L"/dev/full", CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(Noise(3, 3, 8).Save(PathOf(L"no/folder").c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(CxImage().Save(PathOf(L"empty").c_str(), CXIMAGE_FORMAT_PNG));
    // The refused saves must not leave an empty or half-written file behind.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));

    uint8_t* buffer = nullptr;
    // Starts at 1 so that the 0 expected below must come from Encode. The image is wider than the
    // 65,535 pixels a JPEG header can state.
    int32_t size = 1;
    EXPECT_FALSE(CxImage(70'000, 1, 8).Encode(buffer, size, CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(size, 0);
}

}  // namespace
