#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/BitmapPtr.h"
#include "core/PixelView.h"
#include "pictrix/CxImage.h"

namespace support {

enum class Font { Serif, Sans, SansBold, Mono };

struct TextStyle {
    double sizePt = 11;
    Font font = Font::Serif;
    tagRGBQUAD color = kBlack;
};

// Each channel of a drawn picture swings about its middle level.
struct PictureTones {
    int middle = 115;
    int swing = 85;
};

// A rectangle in points from the top left corner of the page, as a reader sees it.
struct Box {
    double x;
    double y;
    double width;
    double height;
};

// A page to draw on, with real type. Everything is given in points from the top left, so that one drawing serves every
// resolution; the rasters that it hands out have the library's row order, with the bottom line in row 0.
class DrawnPage {
public:
    static constexpr double kLetterWidthPt = 612;
    static constexpr double kLetterHeightPt = 792;

    DrawnPage(double widthPt, double heightPt, unsigned dpi, tagRGBQUAD paper = kWhite);

    void Fill(const Box& box, tagRGBQUAD color = kBlack);
    // The outline lies inside the box.
    void Frame(const Box& box, double thicknessPt, tagRGBQUAD color = kBlack);
    void Table(const Box& box, int rows, int columns, double thicknessPt, tagRGBQUAD color = kBlack);
    // Smooth colours with some grain, like a photograph.
    void Picture(const Box& box, uint32_t seed = 1, PictureTones tones = {});
    // One line of ASCII text; returns its width in points.
    double Text(double x, double baseline, std::string_view text, const TextStyle& style = {});
    // Fills the box with lines of English prose.
    void Prose(const Box& box, const TextStyle& style = {});

    // Turns the content counter-clockwise about the middle of the page, which keeps its size.
    void Tilt(double degrees);
    // Turns the whole page counter-clockwise by a multiple of 90 degrees.
    void Turn(int degrees);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    unsigned Dpi() const { return m_dpi; }
    // The pixels that a box covers in the rasters below.
    CGMExtents PixelsOf(const Box& box) const;

    BitmapPtr ToColor() const;
    BitmapPtr ToGray() const;
    BitmapPtr ToMono(uint8_t threshold = 128) const;
    // 24 bits give colour, 8 grey and 1 black and white.
    CxImage ToImage(int bitsPerPixel) const;

private:
    PixelView<tagRGBQUAD> View() { return {m_pixels.data(), m_width, m_height}; }
    PixelView<const tagRGBQUAD> View() const { return {m_pixels.data(), m_width, m_height}; }

    int m_width;
    int m_height;
    unsigned m_dpi;
    tagRGBQUAD m_paper;
    std::vector<tagRGBQUAD> m_pixels;  // row 0 is the bottom line
};

// A letter-size sheet with a heading over two columns of prose.
DrawnPage TextPage(unsigned dpi = 300);

}  // namespace support
