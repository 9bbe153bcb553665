/*
 * Turns a stream of input bytes into a drawn page and then into a CxImage of a chosen depth. Draw
 * lets DrawOne pick one operation after another, and each reads its place, size and colour from
 * the input before it paints over what is already on the canvas. Operations that need many random
 * values take one word as the seed of a Random, so the same input gives the same page again. They
 * may aim outside the canvas, because Set and Fill clip. ToImage comes last: it reads the finished
 * canvas and takes further input for palette order, transparency and alpha.
 */
#include "Drawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace fuzz {
namespace {

constexpr Color kWhite{255, 255, 255, 0};
constexpr Color kBlack{0, 0, 0, 0};

// Blue, green, red: mostly ink, some paper tints and printing colours.
constexpr Color kInks[] = {
    kBlack,           kBlack,          {40, 40, 40, 0},  {128, 128, 128, 0}, {200, 200, 200, 0}, {0, 0, 200, 0},
    {0, 160, 0, 0},   {180, 0, 0, 0},  {120, 40, 20, 0}, {60, 220, 250, 0},  {230, 230, 250, 0}, kWhite,
    {255, 0, 255, 0}, {20, 90, 20, 0}, {90, 90, 160, 0}, {10, 10, 60, 0},
};

// Five columns by seven rows, the top row first and the leftmost column in bit 4: lower case sits on the bottom five
// rows, and ascenders and capitals use all seven.
constexpr std::array<std::array<uint8_t, 7>, 20> kFont{{
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F},  // a
    {0x10, 0x10, 0x1E, 0x11, 0x11, 0x11, 0x1E},  // b
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E},  // c
    {0x01, 0x01, 0x0F, 0x11, 0x11, 0x11, 0x0F},  // d
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E},  // e
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},  // h
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E},  // i
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // l
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11},  // m
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},  // n
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E},  // o
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},  // r
    {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E},  // s
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},  // t
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D},  // u
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
}};
// These must agree with kFont and with the 0x1F mask in DrawParagraph: a row uses bits 4 to 0 and
// nothing above.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;

// A few bytes of input make a whole paragraph or a field of noise.
class Random {
public:
    // Unsigned arithmetic wraps, and the multiplier is odd, so different seeds give different
    // states. Seed 0 starts from state 1.
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next() {
        // A linear congruential step modulo 2^32. The lowest bits of such a generator repeat after
        // short periods, so the eight lowest are dropped and 24 bits are returned.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // The result lies in 0 to limit - 1. A limit of 0 gives 0 without a division and without
    // advancing the state.
    uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Next() % limit; }

private:
    uint32_t m_state;
};

// Signed and 64 bits wide, so that an area can start left of or above the canvas and its far edge
// can be added up without wrapping.
struct Area {
    int64_t left;
    int64_t top;
    int64_t width;
    int64_t height;
};

Color ReadColor(FuzzInput& input) {
    const uint8_t choice = input.Byte();
    // 240 is 15 times the sixteen inks, so each entry is equally likely. The bytes from 240 up
    // read three more for a free colour; the braces fix their order as blue, green, red.
    if (choice < 240) return kInks[choice % std::size(kInks)];
    return {input.Byte(), input.Byte(), input.Byte(), 0};
}

// Anywhere on the page, of any size up to the page's, and now and then past its edges.
Area ReadArea(const Canvas& canvas, FuzzInput& input) {
    const auto width = static_cast<int64_t>(canvas.Width());
    const auto height = static_cast<int64_t>(canvas.Height());
    // The cast comes before the subtraction, so the result can be negative instead of wrapping. On
    // a canvas 100 wide, left runs from -10 to 110.
    const int64_t left = static_cast<int64_t>(input.Range(0, canvas.Width() + 20)) - 10;
    const int64_t top = static_cast<int64_t>(input.Range(0, canvas.Height() + 20)) - 10;
    // Adding 1 keeps both sides at least one pixel long.
    return {left, top, 1 + input.Range(0, static_cast<uint32_t>(width)),
            1 + input.Range(0, static_cast<uint32_t>(height))};
}

// The four bars lie inside the area and overlap at the corners. If the thickness exceeds the area,
// the bottom and right bars start before its top and left, so the frame grows outwards.
void DrawFrame(Canvas& canvas, Area area, int64_t thickness, Color color) {
    canvas.Fill(area.left, area.top, area.width, thickness, color);
    canvas.Fill(area.left, area.top + area.height - thickness, area.width, thickness, color);
    canvas.Fill(area.left, area.top, thickness, area.height, color);
    canvas.Fill(area.left + area.width - thickness, area.top, thickness, area.height, color);
}

// Bresenham's algorithm with a square brush. dy is kept negative so that one error term serves
// every slope. From (0,0) to (4,2) it visits (0,0), (1,1), (2,1), (3,2) and (4,2).
void DrawLine(Canvas& canvas, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width, Color color) {
    const int64_t dx = std::abs(x2 - x1);
    const int64_t dy = -std::abs(y2 - y1);
    const int64_t stepX = x1 < x2 ? 1 : -1;
    const int64_t stepY = y1 < y2 ? 1 : -1;
    int64_t error = dx + dy;
    for (;;) {
        canvas.Fill(x1 - width / 2, y1 - width / 2, width, width, color);
        if (x1 == x2 && y1 == y2) return;
        // Both tests must see the error as it was before this step, hence the copy. When both
        // pass, the step is diagonal.
        const int64_t doubled = 2 * error;
        if (doubled >= dy) error += dy, x1 += stepX;
        if (doubled <= dx) error += dx, y1 += stepY;
    }
}

// A glyph cell of the font, or of random bits for a blob that is only text-like. `turn` counts quarter turns clockwise.
void DrawGlyph(Canvas& canvas, const std::array<uint8_t, 7>& rows, int64_t x, int64_t y, int64_t scale, int turn,
               Color color) {
    for (int row = 0; row < kGlyphRows; ++row) {
        for (int column = 0; column < kGlyphColumns; ++column) {
            // Column 0 is bit 4, so a row of 0x11 paints columns 0 and 4. Clear bits leave the
            // background alone.
            if ((rows[row] >> (kGlyphColumns - 1 - column) & 1) == 0) continue;
            int64_t gx = column;
            int64_t gy = row;
            // The turned cell keeps its top left corner at x, y. The glyph's own top left pixel
            // goes to the top right on turn 1 (gx 6, gy 0) and to the bottom left on turn 3 (gx 0,
            // gy 4), where the cell is seven wide and five high.
            switch (turn) {
                case 1: gx = kGlyphRows - 1 - row, gy = column; break;
                case 2: gx = kGlyphColumns - 1 - column, gy = kGlyphRows - 1 - row; break;
                case 3: gx = row, gy = kGlyphColumns - 1 - column; break;
                default: break;
            }
            canvas.Fill(x + gx * scale, y + gy * scale, scale, scale, color);
        }
    }
}

// Lines of words, advancing along the reading direction of the turn.
void DrawParagraph(Canvas& canvas, FuzzInput& input) {
    const int64_t x0 = input.Range(0, canvas.Width());
    const int64_t y0 = input.Range(0, canvas.Height());
    const int64_t scale = input.Range(1, 7);
    const uint32_t lines = input.Range(1, 16);
    const uint32_t maxWords = input.Range(1, 10);
    const int turn = static_cast<int>(input.Range(0, 7) % 4);  // upright more often than not
    const bool blobs = input.Range(0, 7) == 0;
    const Color color = ReadColor(input);
    Random random(input.Word());

    const int64_t advance = (kGlyphColumns + 1) * scale;
    const int64_t leading = (kGlyphRows + 3 + static_cast<int64_t>(input.Range(0, 6))) * scale;
    for (uint32_t line = 0; line < lines; ++line) {
        int64_t along = 0;
        const uint32_t words = 1 + random.Below(maxWords);
        // The letter loop has already moved past the last letter, so this extra advance is the
        // space between words. At scale 1 a word of three letters ends at 18 and the next starts
        // at 24.
        for (uint32_t word = 0; word < words; ++word, along += advance) {
            const uint32_t letters = 1 + random.Below(9);
            for (uint32_t letter = 0; letter < letters; ++letter, along += advance) {
                // A copy, because blobs overwrite the rows.
                std::array<uint8_t, 7> rows = kFont[random.Below(kFont.size())];
                if (blobs)
                    for (uint8_t& bits : rows) bits = static_cast<uint8_t>(random.Next() & 0x1F);
                const int64_t across = line * leading;
                // Turn 1 reads downwards with new lines to the left, turn 2 reads leftwards with
                // new lines above, and turn 3 reads upwards with new lines to the right.
                switch (turn) {
                    case 0: DrawGlyph(canvas, rows, x0 + along, y0 + across, scale, turn, color); break;
                    case 1: DrawGlyph(canvas, rows, x0 - across, y0 + along, scale, turn, color); break;
                    case 2: DrawGlyph(canvas, rows, x0 - along, y0 - across, scale, turn, color); break;
                    default: DrawGlyph(canvas, rows, x0 + across, y0 - along, scale, turn, color); break;
                }
            }
        }
    }
}

void DrawNoise(Canvas& canvas, FuzzInput& input) {
    const Area area = ReadArea(canvas, input);
    const uint32_t perMille = input.Range(1, 1000);
    const int64_t speck = input.Range(1, 3);
    const Color color = ReadColor(input);
    Random random(input.Word());
    // The area is walked in steps of one speck, and each step uses up a random number even off the
    // canvas. At 1000 per mille every speck is painted.
    for (int64_t y = area.top; y < area.top + area.height; y += speck)
        for (int64_t x = area.left; x < area.left + area.width; x += speck)
            if (random.Below(1000) < perMille) canvas.Fill(x, y, speck, speck, color);
}

// A photograph stands in as a smooth gradient, a dithered tint or blotches of colour.
void DrawPicture(Canvas& canvas, FuzzInput& input) {
    const Area area = ReadArea(canvas, input);
    const uint32_t kind = input.Range(0, 2);
    const Color from = ReadColor(input);
    const Color to = ReadColor(input);
    // The seed is read for every kind, though only the last draws from it, so the input is laid
    // out alike for all three.
    Random random(input.Word());
    // b - a is computed as int and may be negative: from 200 to 100, part 1 of 4 gives 175. The
    // lower limit of 1 on whole rules out a division by zero.
    const auto mix = [](uint8_t a, uint8_t b, int64_t part, int64_t whole) {
        return static_cast<uint8_t>(a + (b - a) * part / std::max<int64_t>(whole, 1));
    };
    for (int64_t y = 0; y < area.height; ++y) {
        for (int64_t x = 0; x < area.width; ++x) {
            Color color = from;
            if (kind == 0) {
                color = {mix(from.blue, to.blue, x + y, area.width + area.height),
                         mix(from.green, to.green, x, area.width), mix(from.red, to.red, y, area.height), 0};
            } else if (kind == 1) {
                // An ordered dither whose density follows the row.
                constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
                // Multiplying both sides out avoids a division. Row 0 is all `to`; halfway down,
                // thresholds 0 to 7 pass, which is two pixels in every four, and `from` gains
                // further towards the bottom.
                color = kBayer[y % 4][x % 4] * area.height < 16 * y ? from : to;
            } else if ((x / 8 + y / 8 + random.Below(3)) % 3 == 0) {
                color = to;
            }
            canvas.Set(area.left + x, area.top + y, color);
        }
    }
}

void DrawGrid(Canvas& canvas, FuzzInput& input) {
    const Area area = ReadArea(canvas, input);
    const int64_t cellWidth = input.Range(3, 120);
    const int64_t cellHeight = input.Range(3, 60);
    const int64_t thickness = input.Range(1, 4);
    const Color color = ReadColor(input);
    for (int64_t x = area.left; x < area.left + area.width; x += cellWidth)
        canvas.Fill(x, area.top, thickness, area.height, color);
    for (int64_t y = area.top; y < area.top + area.height; y += cellHeight)
        canvas.Fill(area.left, y, area.width, thickness, color);
    // Lines stand at the start of each cell only, so the frame closes the right and bottom edges.
    // A width of 100 with cells of 30 has lines at 0, 30, 60 and 90.
    DrawFrame(canvas, area, thickness, color);
}

void DrawCheckerboard(Canvas& canvas, FuzzInput& input) {
    const Area area = ReadArea(canvas, input);
    const int64_t cell = input.Range(1, 8);
    const Color color = ReadColor(input);
    // Only every other square is painted; the rest keep what was drawn before.
    for (int64_t y = 0; y < area.height; ++y)
        for (int64_t x = 0; x < area.width; ++x)
            if ((x / cell + y / cell) % 2 == 0) canvas.Set(area.left + x, area.top + y, color);
}

void Invert(Canvas& canvas, FuzzInput& input) {
    const Area area = ReadArea(canvas, input);
    // At does no clipping, so the area is cut to the canvas before a pixel is read. An area wholly
    // outside leaves the loops empty.
    const int64_t right = std::min<int64_t>(area.left + area.width, canvas.Width());
    const int64_t bottom = std::min<int64_t>(area.top + area.height, canvas.Height());
    for (int64_t y = std::max<int64_t>(area.top, 0); y < bottom; ++y) {
        for (int64_t x = std::max<int64_t>(area.left, 0); x < right; ++x) {
            const Color c = canvas.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            canvas.Set(x, y,
                       {static_cast<uint8_t>(255 - c.blue), static_cast<uint8_t>(255 - c.green),
                        static_cast<uint8_t>(255 - c.red), 0});
        }
    }
}

void DrawOne(Canvas& canvas, FuzzInput& input) {
    switch (input.Range(0, 9)) {
        case 0:
        case 1: return DrawParagraph(canvas, input);
        case 2: {
            const Area area = ReadArea(canvas, input);
            const int64_t thickness = input.Range(1, 12);
            return DrawFrame(canvas, area, thickness, ReadColor(input));
        }
        case 3: {
            const Area area = ReadArea(canvas, input);
            return canvas.Fill(area.left, area.top, area.width, area.height, ReadColor(input));
        }
        case 4: {
            const Area area = ReadArea(canvas, input);
            const int64_t width = input.Range(1, 9);
            // The line runs half the area's size to either side of its corner. A size of 1 halves
            // to 0, so the line can shrink to a single brush mark.
            return DrawLine(canvas, area.left, area.top, area.left + area.width * (input.Bit() ? 1 : -1) / 2,
                            area.top + area.height * (input.Bit() ? 1 : -1) / 2, width, ReadColor(input));
        }
        case 5: return DrawNoise(canvas, input);
        case 6: {
            // Frames inside frames, up to twenty deep.
            Area area = ReadArea(canvas, input);
            const uint32_t depth = input.Range(1, 20);
            const int64_t gap = input.Range(2, 12);
            const Color color = ReadColor(input);
            // The size test ends the nesting before the areas turn negative: width 30 with a gap
            // of 12 goes to 6, and the next would be -18.
            for (uint32_t i = 0; i < depth && area.width > 2 && area.height > 2; ++i) {
                DrawFrame(canvas, area, 1, color);
                area = {area.left + gap, area.top + gap, area.width - 2 * gap, area.height - 2 * gap};
            }
            return;
        }
        case 7: return DrawPicture(canvas, input);
        case 8: return input.Bit() ? DrawGrid(canvas, input) : DrawCheckerboard(canvas, input);
        default: return Invert(canvas, input);
    }
}

// The weights add up to 256, so white stays 255 and the result fits a byte.
uint8_t Luma(Color c) { return static_cast<uint8_t>((c.red * 77 + c.green * 150 + c.blue * 29) >> 8); }

// Indexed images get a palette that the colours map onto simply: grey ramps, the sixteen colours of old displays, or
// three bits of red, three of green and two of blue.
void ToIndexed(const Canvas& canvas, Depth depth, FuzzInput& input, CxImage& image) {
    const DWORD bpp = depth == Depth::Mono ? 1 : depth == Depth::Gray2 ? 2 : depth == Depth::Palette4 ? 4 : 8;
    image.Create(canvas.Width(), canvas.Height(), bpp);
    const DWORD colors = DWORD{1} << bpp;
    // Coloured palettes skip the Range call below, so they take no input for the direction of the
    // ramp.
    const bool colored = depth == Depth::Palette4 || depth == Depth::Palette8;
    // A grey ramp may run either way; a bilevel page may be white on index 0.
    const bool descending = !colored && input.Range(0, 3) == 0;
    for (DWORD i = 0; i < colors; ++i) {
        Color color{};
        if (depth == Depth::Palette4) {
            // Bit 3 selects the brightness, and bits 0 to 2 switch blue, green and red on. Index 4
            // is red at 128 and index 12 red at 255; 0 and 8 are both black.
            const uint8_t on = (i & 8) != 0 ? 255 : 128;
            color = {static_cast<uint8_t>((i & 1) * on), static_cast<uint8_t>((i >> 1 & 1) * on),
                     static_cast<uint8_t>((i >> 2 & 1) * on), 0};
        } else if (depth == Depth::Palette8) {
            color = {static_cast<uint8_t>((i & 3) * 85), static_cast<uint8_t>((i >> 2 & 7) * 255 / 7),
                     static_cast<uint8_t>((i >> 5) * 255 / 7), 0};
        } else {
            // Spreads the levels evenly with both ends exact: two bits give 0, 85, 170 and 255.
            const auto level = static_cast<uint8_t>(255 * (descending ? colors - 1 - i : i) / (colors - 1));
            color = {level, level, level, 0};
        }
        image.SetPaletteColor(static_cast<uint8_t>(i), color);
    }

    for (uint32_t y = 0; y < canvas.Height(); ++y) {
        for (uint32_t x = 0; x < canvas.Width(); ++x) {
            const Color c = canvas.At(x, y);
            uint32_t index = 0;
            if (depth == Depth::Palette4) {
                // Must match the bit layout of the palette above. Red 200 alone sets bits 2 and 3,
                // index 12; grey 128 gives 7.
                const bool bright = std::max({c.blue, c.green, c.red}) > 191;
                index = (c.blue > 96) | (c.green > 96) << 1 | (c.red > 96) << 2 | bright << 3;
            } else if (depth == Depth::Palette8) {
                // Keeps the top bits of each channel in the palette's layout. Blue 60, green 220,
                // red 250 becomes 0 + 24 + 224 = 248.
                index = c.blue >> 6 | (c.green >> 5) << 2 | (c.red >> 5) << 5;
            } else {
                // Luma 128 with four colours gives index 2, level 170. A descending ramp turns it
                // into index 1, which holds the same level, so the page looks the same either way.
                index = Luma(c) * colors / 256;
                if (descending) index = colors - 1 - index;
            }
            // The canvas counts rows from the top and the image from the bottom, hence the flip.
            image.SetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(canvas.Height() - 1 - y),
                                static_cast<uint8_t>(index));
        }
    }
    // The remainder keeps the transparent index inside the palette.
    if (input.Range(0, 7) == 0) image.SetTransIndex(input.Byte() % colors);
}

void ToRgb(const Canvas& canvas, bool withAlpha, FuzzInput& input, CxImage& image) {
    image.Create(canvas.Width(), canvas.Height(), 24);
    for (uint32_t y = 0; y < canvas.Height(); ++y) {
        // The pointer is fetched anew for each row, so padding at the end of a row does no harm.
        uint8_t* row = image.GetBits(canvas.Height() - 1 - y);
        for (uint32_t x = 0; x < canvas.Width(); ++x, row += 3) {
            const Color c = canvas.At(x, y);
            row[0] = c.blue;
            row[1] = c.green;
            row[2] = c.red;
        }
    }
    if (!withAlpha) {
        if (input.Range(0, 7) == 0) image.SetTransColor(ReadColor(input));
        return;
    }
    // Without an alpha channel the image stays plain 24 bit, and no more input is read.
    if (!image.AlphaCreate()) return;
    // Opaque, clear, a ramp, or a clear hole.
    const uint32_t kind = input.Range(0, 3);
    const uint8_t level = input.Byte();
    for (uint32_t y = 0; y < canvas.Height(); ++y) {
        for (uint32_t x = 0; x < canvas.Width(); ++x) {
            uint8_t alpha = 255;
            if (kind == 1) alpha = level;
            // The ramp starts clear at the left and stays just short of opaque: at width 100 the
            // last column gets 252.
            if (kind == 2) alpha = static_cast<uint8_t>(x * 255 / canvas.Width());
            if (kind == 3 && x > canvas.Width() / 4 && y > canvas.Height() / 4 && x < canvas.Width() / 2) alpha = 0;
            *image.AlphaGetPointer(static_cast<int32_t>(x), static_cast<int32_t>(y)) = alpha;
        }
    }
}

}  // namespace

Canvas::Canvas(uint32_t width, uint32_t height, Color paper)
    : m_width(width), m_height(height), m_pixels(size_t{width} * height, paper) {}

void Canvas::Set(int64_t x, int64_t y, Color color) {
    // Negative values must be turned away before the casts below, which would make them huge
    // indexes.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * m_width + static_cast<size_t>(x)] = color;
}

void Canvas::Fill(int64_t left, int64_t top, int64_t width, int64_t height, Color color) {
    const auto first = static_cast<size_t>(std::max<int64_t>(left, 0));
    // On a canvas 100 wide, left -5 and width 8 fill columns 0 to 2.
    const auto end = static_cast<size_t>(std::clamp<int64_t>(left + width, 0, m_width));
    const int64_t bottom = std::min<int64_t>(top + height, m_height);
    // An area past the right edge, or one without width, leaves no valid range for std::fill.
    if (first >= end) return;
    for (int64_t y = std::max<int64_t>(top, 0); y < bottom; ++y) {
        const auto row = m_pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * m_width);
        std::fill(row + static_cast<ptrdiff_t>(first), row + static_cast<ptrdiff_t>(end), color);
    }
}

void Draw(Canvas& canvas, FuzzInput& input, int maxOperations) {
    // The input is tested between operations only; one that has begun runs to its end.
    for (int i = 0; i < maxOperations && !input.Empty(); ++i) DrawOne(canvas, input);
}

void ToImage(const Canvas& canvas, Depth depth, FuzzInput& input, CxImage& image) {
    // Both RGB depths must leave here, since ToIndexed would treat them as 8 bit grey.
    if (depth == Depth::Rgb || depth == Depth::RgbAlpha) return ToRgb(canvas, depth == Depth::RgbAlpha, input, image);
    ToIndexed(canvas, depth, input, image);
}

}  // namespace fuzz
