/*
 * Makes small bitmaps from a single value, from noise or from rows written out by hand, and turns
 * bitmaps back into rows for comparison. Each starts zeroed in Blank and is then filled through a
 * pixel view. Grey and mono bitmaps both hold one byte for each pixel and differ in the final
 * SetGray or SetMono; colour ones hold a tagRGBQUAD.
 */
#include "support/TestRasters.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace support {
namespace {

BitmapPtr Blank(size_t width, size_t height, uint8_t bytesPerPixel, unsigned dpi) {
    return NewBitmap(L"Test", static_cast<unsigned>(width), static_cast<unsigned>(height), dpi, dpi, bytesPerPixel,
                     NewPixels::Zero);
}

template <class Rows, class Convert>
BitmapPtr FromRows(const Rows& rows, unsigned dpi, Convert convert) {
    // The first row sets the width. A shorter one further on makes at() throw, and a longer one is
    // cut.
    BitmapPtr bitmap = Blank(rows.empty() ? 0 : rows[0].size(), rows.size(), 1, dpi);
    const PixelView<uint8_t> view = ViewOf(*bitmap);
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < view.Width(); ++x) view(x, y) = static_cast<uint8_t>(convert(rows[y].at(x)));
    return bitmap;
}

}  // namespace

BitmapPtr GrayBitmap(int width, int height, uint8_t level, unsigned dpi) {
    BitmapPtr bitmap = Blank(width, height, 1, dpi);
    bitmap->SetGray();
    ViewOf(*bitmap).Fill(level);
    return bitmap;
}

BitmapPtr MonoBitmap(int width, int height, uint8_t value, unsigned dpi) {
    BitmapPtr bitmap = GrayBitmap(width, height, value, dpi);
    bitmap->SetMono();
    return bitmap;
}

BitmapPtr ColorBitmap(int width, int height, tagRGBQUAD color, unsigned dpi) {
    BitmapPtr bitmap = Blank(width, height, sizeof(tagRGBQUAD), dpi);
    ColorViewOf(*bitmap).Fill(color);
    return bitmap;
}

BitmapPtr MonoFromRows(const TextRows& rows, unsigned dpi) {
    // Digits allow values other than 0 and 1: '7' is stored as 7.
    BitmapPtr bitmap = FromRows(rows, dpi, [](char c) { return c == '#' ? 0 : c == '.' ? 1 : c - '0'; });
    bitmap->SetMono();
    return bitmap;
}

TextRows MonoRows(const CGMBitmap& bitmap) {
    TextRows rows;
    for (const std::vector<int>& values : ByteRowsOf(bitmap)) {
        std::string& row = rows.emplace_back();
        // The value is the index: 0 gives '#', 1 gives '.', and 2 to 9 give their own digit, as
        // MonoFromRows reads them. From 10 on there is no single digit.
        for (const int value : values) row += value < 10 ? "#.23456789"[value] : '?';
    }
    return rows;
}

BitmapPtr GrayFromRows(const ByteRows& rows, unsigned dpi) {
    BitmapPtr bitmap = FromRows(rows, dpi, [](int level) { return level; });
    bitmap->SetGray();
    return bitmap;
}

ByteRows ByteRowsOf(const CGMBitmap& bitmap) {
    const PixelView<const uint8_t> view = ViewOf(bitmap);
    ByteRows rows;
    for (int y = 0; y < view.Height(); ++y) rows.emplace_back(view.Row(y).begin(), view.Row(y).end());
    return rows;
}

BitmapPtr NoiseBitmap(int width, int height, uint8_t bytesPerPixel, uint32_t seed, unsigned dpi) {
    std::mt19937 random(seed);
    const auto byte = [&] { return static_cast<uint8_t>(random()); };
    if (bytesPerPixel == 1) {
        BitmapPtr gray = GrayBitmap(width, height, 0, dpi);
        std::ranges::generate(ViewOf(*gray).Pixels(), byte);
        return gray;
    }
    BitmapPtr color = ColorBitmap(width, height, kBlack, dpi);
    // Values in braces are evaluated from left to right, so the bytes are drawn in a fixed order
    // and a seed repeats its noise. The fourth byte stays 0.
    std::ranges::generate(ColorViewOf(*color).Pixels(), [&] { return tagRGBQUAD{byte(), byte(), byte(), 0}; });
    return color;
}

BitmapPtr MonoNoiseBitmap(int width, int height, int blackPercent, uint32_t seed, unsigned dpi) {
    std::mt19937 random(seed);
    BitmapPtr bitmap = MonoBitmap(width, height, kMonoWhite, dpi);
    // The remainder runs from 0 to 99, so 0 percent gives no black and 100 nothing else; at 30,
    // the values 0 to 29 turn black.
    for (uint8_t& value : ViewOf(*bitmap).Pixels()) value = static_cast<int>(random() % 100) >= blackPercent;
    return bitmap;
}

bool SamePixels(const CGMBitmap& a, const CGMBitmap& b) {
    // Size and depth come first, because memcmp reads as many bytes from b as a holds.
    return BoundsOf(a) == BoundsOf(b) && a.GetBpp() == b.GetBpp() &&
           std::memcmp(a.GetDataBytes(), b.GetDataBytes(), a.GetByteCount()) == 0;
}

}  // namespace support
