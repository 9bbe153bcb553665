/*
 * Builds the page for each OddPattern, and a large sheet tiled with text. OddPage makes an empty
 * DrawnPage of the wanted size; some builders draw on it and export it at their own depth, while
 * others take just its size and resolution and write straight into a CxImage from Blank. Builders
 * that draw turn the pixel size back into points, so that they work with the page as it was
 * rounded. Random content has a fixed seed, so a page comes out the same each time.
 */
#include "support/OddPages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "core/Units.h"
#include "support/DrawnPage.h"

namespace support {
namespace {

// An inch is 72 points or 25.4 mm, so 10 mm are about 28.35 points.
constexpr double kPointsPerMillimetre = 72 / 25.4;

CxImage Blank(int width, int height, unsigned dpi, int bitsPerPixel) {
    CxImage image(width, height, bitsPerPixel);
    image.SetXDPI(static_cast<int32_t>(dpi));
    image.SetYDPI(static_cast<int32_t>(dpi));
    if (image.IsIndexed()) image.SetGrayPalette();
    return image;
}

CxImage Blank(const DrawnPage& size, int bitsPerPixel) {
    return Blank(size.Width(), size.Height(), size.Dpi(), bitsPerPixel);
}

CxImage Noise(const DrawnPage& size) {
    CxImage image = Blank(size, 24);
    std::mt19937 random(7);
    // GetEffWidth is the length of a stored row in bytes, so the padding at its end is filled with
    // noise as well.
    for (DWORD y = 0; y < image.GetHeight(); ++y)
        std::generate_n(image.GetBits(y), image.GetEffWidth(), [&] { return static_cast<uint8_t>(random()); });
    return image;
}

CxImage Checkerboard(const DrawnPage& size) {
    CxImage image = Blank(size, 1);
    // 0xAA is 10101010 in binary and 0x55 is 01010101, so a pixel differs from its neighbours in
    // its own row and in the rows above and below.
    for (DWORD y = 0; y < image.GetHeight(); ++y)
        std::memset(image.GetBits(y), y % 2 ? 0x55 : 0xAA, image.GetEffWidth());
    return image;
}

// A clustered dot screen of 100 cells to the inch: a dot grows from the middle of its cell as the picture darkens.
CxImage Halftone(DrawnPage page) {
    page.Picture({0, 0, PixelsToPoints(page.Width(), page.Dpi()), PixelsToPoints(page.Height(), page.Dpi())});
    CxImage image = page.ToImage(8);
    // 3 pixels at 300 dpi and 2.5 at 250, which is why fmod is used below. Under 200 dpi the cell
    // stays at 2 pixels, as a smaller one has no room for a dot.
    const double cell = std::max(page.Dpi() / 100.0, 2.0);
    for (DWORD y = 0; y < image.GetHeight(); ++y) {
        uint8_t* row = image.GetBits(y);
        for (DWORD x = 0; x < image.GetWidth(); ++x) {
            const double u = std::fmod(x, cell) / cell - 0.5;
            const double v = std::fmod(y, cell) / cell - 0.5;
            // From 0 in the middle of the cell to 1 in its corners.
            const double distance = std::sqrt(u * u + v * v) / std::sqrt(0.5);
            // The old value is the grey level to screen. Level 51 gives a limit of 1 - 0.2 = 0.8,
            // so all but the corners of the cell turns black; level 255 gives 0, and no pixel
            // does.
            row[x] = distance < 1 - row[x] / 255.0 ? 0 : 255;
        }
    }
    return image;
}

CxImage GraphPaper(DrawnPage page) {
    constexpr double kPitch = 2 * kPointsPerMillimetre;
    const tagRGBQUAD green = Rgb(40, 150, 90);
    const double width = PixelsToPoints(page.Width(), page.Dpi());
    const double height = PixelsToPoints(page.Height(), page.Dpi());
    // Leaves 10 points free on each side and takes whole squares only: a letter page has 592 /
    // 5.669, so 104 columns.
    const int columns = static_cast<int>((width - 20) / kPitch);
    const int rows = static_cast<int>((height - 20) / kPitch);
    const Box grid{10, 10, columns * kPitch, rows * kPitch};
    page.Table(grid, rows, columns, 0.3, green);
    // The integer division cuts the heavier grid to full groups of five squares, so that its lines
    // follow every fifth light one: 104 columns give 20 groups over 100 columns.
    page.Table({grid.x, grid.y, columns / 5 * 5 * kPitch, rows / 5 * 5 * kPitch}, rows / 5, columns / 5, 0.8, green);
    return page.ToImage(24);
}

CxImage NestedFrames(DrawnPage page) {
    constexpr int kDepth = 20;
    const double width = PixelsToPoints(page.Width(), page.Dpi());
    const double height = PixelsToPoints(page.Height(), page.Dpi());
    // Twenty steps on either side leave 6 for the innermost frame. On a letter page a step is 612
    // / 46 = 13.3 points, and that frame is about 80 points wide.
    const double step = std::min(width, height) / (2 * kDepth + 6);
    for (int i = 0; i < kDepth; ++i)
        page.Frame({step * (i + 1), step * (i + 1), width - 2 * step * (i + 1), height - 2 * step * (i + 1)}, 0.75);
    page.Text(width / 2 - 60, height / 2 + 4, "in the middle", {.sizePt = std::min(10.0, step * 4)});
    return page.ToImage(1);
}

CxImage WhiteOnBlack(DrawnPage page) {
    const double width = PixelsToPoints(page.Width(), page.Dpi());
    const double height = PixelsToPoints(page.Height(), page.Dpi());
    // Has to come before the prose, which is blended into the pixels that it finds.
    page.Fill({0, 0, width, height});
    page.Prose({width / 10, height / 10, width * 0.8, height * 0.8}, {.color = kWhite});
    return page.ToImage(8);
}

CxImage Transparent(DrawnPage page) {
    const double width = PixelsToPoints(page.Width(), page.Dpi());
    const double height = PixelsToPoints(page.Height(), page.Dpi());
    page.Prose({width / 10, height / 10, width * 0.8, height * 0.8});
    CxImage image = page.ToImage(24);
    image.AlphaCreate();
    // The alpha plane has one byte for each pixel and no row padding. 0 is fully transparent,
    // while the prose stays in the colour bytes.
    std::memset(image.AlphaGetPointer(), 0, static_cast<size_t>(image.GetWidth()) * image.GetHeight());
    return image;
}

}  // namespace

std::string_view NameOf(OddPattern pattern) {
    switch (pattern) {
        case OddPattern::White: return "white";
        case OddPattern::Black: return "black";
        case OddPattern::Noise: return "noise";
        case OddPattern::Checkerboard: return "checkerboard";
        case OddPattern::Halftone: return "halftone";
        case OddPattern::GraphPaper: return "graph paper";
        case OddPattern::NestedFrames: return "nested frames";
        case OddPattern::WhiteOnBlack: return "white on black";
        case OddPattern::Transparent: return "transparent";
    }
    // Reached only with a value outside the enumeration. Without a default case, a compiler can
    // warn about a pattern that has no name yet.
    return "?";
}

CxImage OddPage(OddPattern pattern, double widthPt, double heightPt, unsigned dpi) {
    DrawnPage page(widthPt, heightPt, dpi);
    switch (pattern) {
        case OddPattern::White: return page.ToImage(24);
        // Black paper is enough here, so the white page above is not used.
        case OddPattern::Black: return DrawnPage(widthPt, heightPt, dpi, kBlack).ToImage(8);
        case OddPattern::Noise: return Noise(page);
        case OddPattern::Checkerboard: return Checkerboard(page);
        // The builders that draw take the page by value; moving it hands over the pixels without a
        // copy.
        case OddPattern::Halftone: return Halftone(std::move(page));
        case OddPattern::GraphPaper: return GraphPaper(std::move(page));
        case OddPattern::NestedFrames: return NestedFrames(std::move(page));
        case OddPattern::WhiteOnBlack: return WhiteOnBlack(std::move(page));
        case OddPattern::Transparent: return Transparent(std::move(page));
    }
    return CxImage();
}

CxImage A0TextSheet(unsigned dpi) {
    const DrawnPage tile = TextPage(dpi);
    const CxImage text = tile.ToImage(1);
    const auto pixels = [dpi](double millimetres) {
        return Round(PointsToPixels(millimetres * kPointsPerMillimetre, dpi));
    };
    // At 300 dpi this is 9933 by 14043 pixels.
    CxImage sheet = Blank(pixels(841), pixels(1189), dpi, 1);
    // Tiles start at whole bytes, so that their rows are copied as they stand; a tile's last bits may be padding.
    const DWORD tileBytes = text.GetWidth() / 8;
    for (DWORD y = 0; y < sheet.GetHeight(); ++y) {
        const uint8_t* in = text.GetBits(y % text.GetHeight());
        uint8_t* out = sheet.GetBits(y);
        // At 300 dpi a tile is 2550 pixels wide, so 318 bytes or 2544 pixels are copied, and the 6
        // left out lie in the empty margin. The last copy is cut to the rest of the row. tileBytes
        // must not be 0, or x would stand still.
        for (DWORD x = 0; x < sheet.GetEffWidth(); x += tileBytes)
            std::memcpy(out + x, in, std::min(tileBytes, sheet.GetEffWidth() - x));
    }
    return sheet;
}

}  // namespace support
