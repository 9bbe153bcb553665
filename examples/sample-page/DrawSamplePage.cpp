// Draws sample.png, the page that scripts/run shows when it is given none.

#include <iostream>

#include "core/PixelView.h"
#include "pictrix/CxImage.h"
#include "platform/Opal.h"
#include "support/DrawnPage.h"

namespace {

using support::DrawnPage;
using support::Font;

// Serves both the drawing and the resolution stored in the file, so the two agree on the sheet's
// physical size.
constexpr int kDpi = 200;

void DrawTable(DrawnPage& page) {
    constexpr const char* kCells[4][4] = {{"Harbour", "Ships", "Cargo in tons", "Days in port"},
                                          {"Northgate", "128", "54,300", "three"},
                                          {"Saltmarsh", "76", "31,950", "five"},
                                          {"Westhaven", "203", "88,120", "two"}};
    // Four columns of 117 points and four rows of 26 fill the 468 by 104 points. A cell's text
    // starts 10 points right of the cell's left edge and 17 below its top: row 2, column 1 goes to
    // 82 + 117 = 199 across and 527 + 52 = 579 down.
    page.Table({72, 510, 468, 104}, 4, 4, 1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            page.Text(82 + 117 * column, 527 + 26 * row, kCells[row][column],
                      {.font = row == 0 ? Font::SansBold : Font::Serif});
        }
    }
}

DrawnPage SamplePage() {
    DrawnPage page(DrawnPage::kLetterWidthPt, DrawnPage::kLetterHeightPt, kDpi);
    page.Text(72, 96, "The Harbour Gazette", {.sizePt = 22, .font = Font::SansBold});
    page.Prose({72, 124, 222, 360});
    page.Picture({318, 126, 222, 110});
    page.Prose({318, 254, 222, 230});
    DrawTable(page);

    // Text returns the width it took up, so the underlined words and the rule below them follow on
    // from the lead without measured constants.
    const double lead = page.Text(72, 654, "Please return this form before the ");
    const double underlined = page.Text(72 + lead, 654, "end of the month");
    page.Fill({72 + lead, 657, underlined, 0.9});
    page.Frame({72, 681, 14, 14}, 0.7);
    page.Text(108, 692, "Send me the next edition by post");

    page.Tilt(0.8);
    page.Turn(90);
    return page;
}

// A cube of 216 colours, whose six greys also serve the edges of the type, keeps the file small.
CxImage InPalette(const DrawnPage& page) {
    constexpr int kStep = 51;
    CxImage image(page.Width(), page.Height(), 8);
    image.SetXDPI(kDpi);
    image.SetYDPI(kDpi);
    // The index holds red, green and blue as digits in base 6: 100 is 2, 4, 4, thus the colour
    // 102, 204, 204. The formula that writes the pixels must keep this order.
    for (int i = 0; i < 216; ++i) image.SetPaletteColor(i, Rgb(i / 36 * kStep, i / 6 % 6 * kStep, i % 6 * kStep));

    // Rounds to the closest step: 25 gives 0, 26 gives 1, and 230 to 255 give 5, so an index stays
    // within 0 to 215.
    const auto nearest = [](int level) { return (level + kStep / 2) / kStep; };
    const BitmapPtr color = page.ToColor();
    TransformPixels(ColorViewOf(*color),
                    PixelView<uint8_t>(image.GetBits(), page.Width(), page.Height(), image.GetEffWidth()),
                    [&](tagRGBQUAD c) { return nearest(c.red) * 36 + nearest(c.green) * 6 + nearest(c.blue); });
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw-sample-page FILE.png\n";
        return 2;
    }
    CxImage image = InPalette(SamplePage());
    if (image.Save(orvand::pal::ToUCS2(argv[1]).c_str(), CXIMAGE_FORMAT_PNG)) return 0;
    std::cerr << "cannot write " << argv[1] << ": " << image.GetLastError() << '\n';
    return 1;
}
