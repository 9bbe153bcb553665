/*
 * Builds small color, palette and gray bitmaps from values written out in a test, and reads a
 * color bitmap back as a flat vector. Colors are listed row by row from the top left, so a
 * position in the list fixes the coordinates of its pixel.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/CGMProcess.h"
#include "support/TestRasters.h"

using namespace support;
using testing::ElementsAre;

using Colors = std::vector<tagRGBQUAD>;

inline constexpr tagRGBQUAD kClear = GrayColor(kGrayTransparent);
inline constexpr tagRGBQUAD kRed = Rgb(200, 0, 0);

// Within a test, `Run` names a member of the fixture.
template <class Step>
BitmapPtr OutputOf(Step&& step) {
    return Run(step);
}

inline BitmapPtr ColorRows(int width, const Colors& colors) {
    // The colors must fill whole rows: the height is rounded down, while the copy below writes
    // each color. 20000 colors at width 200 give 100 rows.
    BitmapPtr bitmap = ColorBitmap(width, static_cast<int>(colors.size()) / width);
    std::ranges::copy(colors, ColorViewOf(*bitmap).Pixels().begin());
    return bitmap;
}

inline Colors ColorsOf(const CGMBitmap& bitmap) {
    const std::span<const tagRGBQUAD> colors = ColorViewOf(bitmap).Pixels();
    return {colors.begin(), colors.end()};
}

inline BitmapPtr IndexedRows(const ByteRows& rows, const Colors& palette) {
    BitmapPtr bitmap = GrayFromRows(rows);
    bitmap->SetPalette(palette.data(), static_cast<unsigned>(palette.size()));
    return bitmap;
}

// White, with two resolutions.
inline BitmapPtr GrayPage(unsigned width, unsigned height, unsigned xDpi, unsigned yDpi) {
    BitmapPtr page = NewBitmap(L"Test", width, height, xDpi, yDpi, 1, NewPixels::Unset);
    page->SetGray();
    page->Clear();
    return page;
}
