/*
 * Draws type, rules, tables and pictures into one buffer of tagRGBQUAD pixels and copies that
 * buffer out as bitmaps or images. Callers give points from the top left; PixelsOf and Text turn
 * them into pixels and flip the vertical axis, because row 0 of the buffer is the bottom line.
 * Glyphs come from FreeType and are cached per thread. Tilt and Turn resample what is already
 * drawn, so the order of calls matters. The exporting methods leave the page as it is, so one
 * drawing can go out at several depths.
 */
#include "support/DrawnPage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/PixelView.h"
#include "core/Units.h"
#include "support/TestRasters.h"

namespace support {
namespace {

// The text ends in a space, so the last word is followed by one too; Prose needs that to find its
// end and to start over.
constexpr std::string_view kProse =
    "The harbour master kept a record of every ship that came into the bay during the long winter. Each morning he "
    "walked along the quay with a pencil behind his ear, counted the barrels and asked the crews about the weather "
    "beyond the cape. By early March there were 47 vessels at anchor, and the bakers had begun to work through the "
    "night. Nobody could remember a better year for trade, although the price of rope and timber had nearly doubled. ";

// Coverage from 0 to 255, top row first.
struct Glyph {
    // Whole pixels from the pen position: left to the first column, top from the baseline up to
    // the upper edge of the first row.
    int left;
    int top;
    int width;
    int height;
    double advance;
    std::vector<uint8_t> coverage;
};

Glyph Render(Font font, int size64, char character) {
    // The order has to match the enumerators of Font, whose values are the indexes here.
    constexpr std::array kFiles{"DejaVuSerif.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};
    const std::string path = std::string(ORVAND_TEST_FONT_DIR "/") + kFiles.at(static_cast<size_t>(font));

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
    // Closing the library also frees the face, so neither the return nor the throw below needs a
    // call for it.
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> owner(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    // At 72 dpi a point is a pixel, so size64 passes through as 64ths of a pixel. Without hinting,
    // advances are not rounded to whole pixels.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || FT_Set_Char_Size(face, 0, size64, 72, 72) != 0 ||
        FT_Load_Char(face, static_cast<unsigned char>(character), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        throw std::runtime_error("Can't draw with " + path);

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Glyph glyph{face->glyph->bitmap_left, face->glyph->bitmap_top, static_cast<int>(bitmap.width),
                static_cast<int>(bitmap.rows), static_cast<double>(face->glyph->advance.x) / 64};
    // Copied row by row because pitch, the distance between rows, can differ from the width. The
    // bitmap belongs to the face and is gone once owner closes the library.
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(bitmap.buffer + y * bitmap.pitch, glyph.width, std::back_inserter(glyph.coverage));
    return glyph;
}

// The reference stays valid while other glyphs are added, since a map does not move its elements.
const Glyph& GlyphOf(char character, const TextStyle& style, unsigned dpi) {
    thread_local std::map<std::tuple<Font, int, char>, Glyph> cache;
    // At least one pixel. 10 pt at 300 dpi gives 10 * 300 / 72 * 64 = 2666.7, so 2667. Colour is
    // not part of the key, as a glyph holds coverage only.
    const int size64 = std::max(Round(PointsToPixels(style.sizePt, dpi) * 64), 64);
    const std::tuple key(style.font, size64, character);
    const auto known = cache.find(key);
    // The right side of the assignment is evaluated first, so no empty entry stays behind when
    // Render throws.
    return known != cache.end() ? known->second : cache[key] = Render(style.font, size64, character);
}

// Adds up the advances without kerning, just as Text moves its pen, so Prose breaks lines by the
// width that is really drawn.
double WidthInPoints(std::string_view text, const TextStyle& style, unsigned dpi) {
    double pixels = 0;
    for (const char character : text) pixels += GlyphOf(character, style, dpi).advance;
    return PixelsToPoints(pixels, dpi);
}

// `share` of the second colour, from 0 to 256.
tagRGBQUAD Mix(tagRGBQUAD a, tagRGBQUAD b, int share) {
    // With 256 as the whole, both ends are exact: share 0 gives `from` and 256 gives `to`. Half
    // way from 0 to 255 is 255 * 128 >> 8 = 127.
    const auto mix = [share](int from, int to) {
        return static_cast<uint8_t>((from * (256 - share) + to * share) >> 8);
    };
    return Rgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

}  // namespace

// Members are initialised in the order of their declaration, so the width and height have to stay
// declared before m_pixels, which is sized from them. A letter page at 300 dpi has 2550 by 3300
// pixels.
DrawnPage::DrawnPage(double widthPt, double heightPt, unsigned dpi, tagRGBQUAD paper)
    : m_width(Round(PointsToPixels(widthPt, dpi))),
      m_height(Round(PointsToPixels(heightPt, dpi))),
      m_dpi(dpi),
      m_paper(paper),
      m_pixels(static_cast<size_t>(m_width) * m_height, paper) {}

// Size and position are rounded separately, so equal boxes cover equally many pixels wherever they
// lie. On a page 792 pixels high at 72 dpi, a box at y = 100 with height 50 starts in row 792 -
// 100 - 50 = 642.
CGMExtents DrawnPage::PixelsOf(const Box& box) const {
    const auto pixels = [this](double points) { return Truncate(std::round(PointsToPixels(points, m_dpi))); };
    // A line thinner than half a pixel still covers one, so that it does not vanish at low
    // resolutions.
    const int width = std::max(pixels(box.width), 1);
    const int height = std::max(pixels(box.height), 1);
    return CGMExtents::FromSize(pixels(box.x), m_height - pixels(box.y) - height, width, height);
}

void DrawnPage::Fill(const Box& box, tagRGBQUAD color) { View().Crop(PixelsOf(box)).Fill(color); }

void DrawnPage::Frame(const Box& box, double thicknessPt, tagRGBQUAD color) { Table(box, 1, 1, thicknessPt, color); }

// rows and columns are divisors below, so both have to be at least 1.
void DrawnPage::Table(const Box& box, int rows, int columns, double thicknessPt, tagRGBQUAD color) {
    const PixelView<tagRGBQUAD> view = View();
    const CGMExtents area = PixelsOf(box);
    const int thickness = PixelsOf({0, 0, thicknessPt, thicknessPt}).Width();
    for (int i = 0; i <= rows; ++i) {
        // Taking the thickness off first keeps the last line inside the box. With 101 pixels,
        // thickness 1 and 3 rows, the lines start at 0, 33, 66 and 100.
        const int y = area.top + (area.Height() - thickness) * i / rows;
        view.Crop(CGMExtents::FromSize(area.left, y, area.Width(), thickness)).Fill(color);
    }
    for (int i = 0; i <= columns; ++i) {
        const int x = area.left + (area.Width() - thickness) * i / columns;
        view.Crop(CGMExtents::FromSize(x, area.top, thickness, area.Height())).Fill(color);
    }
}

void DrawnPage::Picture(const Box& box, uint32_t seed, PictureTones tones) {
    const PixelView<tagRGBQUAD> view = View().Crop(PixelsOf(box));
    std::minstd_rand random(seed);
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            // The waves are measured in points, so the picture keeps its shape at every
            // resolution; the grain is drawn anew for each pixel.
            const double u = PixelsToPoints(x, m_dpi) / 30 + seed;
            const double v = PixelsToPoints(y, m_dpi) / 24;
            // From -8 to 8, and the same for all three channels.
            const int grain = static_cast<int>(random() % 17) - 8;
            const auto level = [&](double wave) {
                // The cast does not clamp, so the tones must leave room for the grain: the
                // defaults stay between 115 - 85 - 8 = 22 and 115 + 85 + 8 = 208.
                return static_cast<uint8_t>(tones.middle + tones.swing * wave + grain);
            };
            view(x, y) = Rgb(level(std::sin(u + v / 2)), level(std::sin(v - u / 3)), level(std::cos(u * 0.7 + v)));
        }
    }
}

double DrawnPage::Text(double x, double baseline, std::string_view text, const TextStyle& style) {
    const PixelView<tagRGBQUAD> view = View();
    const int firstRowAboveBaseline = m_height - Round(PointsToPixels(baseline, m_dpi));
    double pen = PointsToPixels(x, m_dpi);
    for (const char character : text) {
        const Glyph& glyph = GlyphOf(character, style, m_dpi);
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // The pen keeps its fraction and is rounded for each glyph afresh, so rounding
                // errors do not add up along the line.
                const int px = Round(pen) + glyph.left + column;
                // Glyph rows run downwards and page rows upwards. With top = 7, row 6 sits right
                // above the baseline and row 7 right below it.
                const int py = firstRowAboveBaseline + glyph.top - 1 - row;
                const int coverage = glyph.coverage[row * glyph.width + column];
                // Stretches 0 to 255 onto the 0 to 256 that Mix takes: 255 becomes 256 and gives
                // the full colour, 254 stays 254.
                if (view.Contains(px, py)) view(px, py) = Mix(view(px, py), style.color, coverage + coverage / 255);
            }
        }
        pen += glyph.advance;
    }
    return WidthInPoints(text, style, m_dpi);
}

void DrawnPage::Prose(const Box& box, const TextStyle& style) {
    size_t position = 0;
    // A quarter of the type size stays free for descenders. 10 pt in a box 590 high puts baselines
    // at 10, 23.5 and so on up to 577, which is 43 lines.
    for (double baseline = style.sizePt; baseline + style.sizePt / 4 <= box.height; baseline += style.sizePt * 1.35) {
        std::string line;
        while (true) {
            const size_t end = kProse.find(' ', position);
            const std::string longer = line + std::string(kProse.substr(position, end - position));
            // position has not moved yet, so the word that did not fit opens the next line. A word
            // wider than the box leaves this line and the ones after it empty.
            if (WidthInPoints(longer, style, m_dpi) > box.width) break;
            line = longer + ' ';
            position = (end + 1) % kProse.size();
        }
        Text(box.x, box.y + baseline, line, style);
    }
}

// Goes backwards from each target pixel to its source point and blends the four pixels around it,
// which leaves no holes.
void DrawnPage::Tilt(double degrees) {
    const std::vector<tagRGBQUAD> before = m_pixels;
    const PixelView<const tagRGBQUAD> in(before.data(), m_width, m_height);
    const PixelView<tagRGBQUAD> out = View();
    const double sine = std::sin(DegreesToRadians(degrees));
    const double cosine = std::cos(DegreesToRadians(degrees));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const double dx = x - m_width / 2.0;
            const double dy = y - m_height / 2.0;
            // In 256ths of a pixel.
            const int u = Round((m_width / 2.0 + dx * cosine + dy * sine) * 256);
            const int v = Round((m_height / 2.0 - dx * sine + dy * cosine) * 256);
            // u = 2624 means column 10 and a share of 64, a quarter, of column 11. The shift
            // rounds down for negative values too, so the share stays right beyond the left edge.
            const auto alongRow = [&](int row) {
                return Mix(in.At(u >> 8, row, m_paper), in.At((u >> 8) + 1, row, m_paper), u & 255);
            };
            out(x, y) = Mix(alongRow(v >> 8), alongRow((v >> 8) + 1), v & 255);
        }
    }
}

void DrawnPage::Turn(int degrees) {
    // Brings negative and large angles to 0 to 3 quarter turns: -90 gives (-1 + 4) % 4 = 3, and
    // 450 gives 1.
    for (int turns = (degrees / 90 % 4 + 4) % 4; turns > 0; --turns) {
        const std::vector<tagRGBQUAD> before = m_pixels;
        const PixelView<const tagRGBQUAD> in(before.data(), m_width, m_height);
        // `in` was made with the old sides and `out` needs the new ones, so the swap has to stay
        // between them.
        std::swap(m_width, m_height);
        const PixelView<tagRGBQUAD> out = View();
        // m_width is the old height by now. The old bottom left pixel (0, 0) lands at x = m_width
        // - 1, y = 0, the bottom right corner.
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) out(x, y) = in(y, m_width - 1 - x);
    }
}

BitmapPtr DrawnPage::ToColor() const {
    BitmapPtr bitmap = ColorBitmap(m_width, m_height, kWhite, m_dpi);
    ColorViewOf(*bitmap).CopyFrom(View());
    return bitmap;
}

BitmapPtr DrawnPage::ToGray() const {
    BitmapPtr bitmap = GrayBitmap(m_width, m_height, kGrayWhite, m_dpi);
    TransformPixels(View(), ViewOf(*bitmap), Luma);
    return bitmap;
}

BitmapPtr DrawnPage::ToMono(uint8_t threshold) const {
    BitmapPtr bitmap = MonoBitmap(m_width, m_height, kMonoWhite, m_dpi);
    // True becomes 1, which is white, and false 0, which is black; a luma equal to the threshold
    // is white.
    TransformPixels(View(), ViewOf(*bitmap), [=](tagRGBQUAD color) { return Luma(color) >= threshold; });
    return bitmap;
}

CxImage DrawnPage::ToImage(int bitsPerPixel) const {
    CxImage image(m_width, m_height, bitsPerPixel);
    image.SetXDPI(static_cast<int32_t>(m_dpi));
    image.SetYDPI(static_cast<int32_t>(m_dpi));
    if (image.IsIndexed()) image.SetGrayPalette();
    for (int y = 0; y < m_height; ++y) {
        uint8_t* out = image.GetBits(y);
        const tagRGBQUAD* row = View().Row(y).data();
        for (int x = 0; x < m_width; ++x) {
            // A tagRGBQUAD begins with blue, green and red, the byte order of a 24-bit pixel, so
            // its first three bytes are copied as they are.
            if (bitsPerPixel == 24)
                std::memcpy(out + 3 * x, row + x, 3);
            else
                out[x * bitsPerPixel / 8] |= Luma(row[x]) >> (8 - bitsPerPixel)
                                                                 << (8 - bitsPerPixel - x * bitsPerPixel % 8);
        }
    }
    return image;
}

// Both columns open with the same words, because each call to Prose starts at the beginning of the
// text.
DrawnPage TextPage(unsigned dpi) {
    DrawnPage page(DrawnPage::kLetterWidthPt, DrawnPage::kLetterHeightPt, dpi);
    page.Text(72, 96, "A Winter in the Harbour", {.sizePt = 24, .font = Font::SansBold});
    page.Prose({72, 130, 220, 590}, {.sizePt = 10});
    page.Prose({320, 130, 220, 590}, {.sizePt = 10});
    return page;
}

}  // namespace support
