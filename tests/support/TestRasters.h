#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BitmapPtr.h"
#include "core/PixelView.h"

// Small rasters written out by hand, and their pixels in a form that a failing test prints well. Rows are always listed
// in memory order, row 0 first.
namespace support {

using TextRows = std::vector<std::string>;
using ByteRows = std::vector<std::vector<int>>;

BitmapPtr GrayBitmap(int width, int height, uint8_t level = kGrayWhite, unsigned dpi = 300);
BitmapPtr MonoBitmap(int width, int height, uint8_t value = kMonoWhite, unsigned dpi = 300);
BitmapPtr ColorBitmap(int width, int height, tagRGBQUAD color = kWhite, unsigned dpi = 300);

// '#' is black, '.' white, and a digit stands for its own value.
BitmapPtr MonoFromRows(const TextRows& rows, unsigned dpi = 300);
TextRows MonoRows(const CGMBitmap& bitmap);

BitmapPtr GrayFromRows(const ByteRows& rows, unsigned dpi = 300);
ByteRows ByteRowsOf(const CGMBitmap& bitmap);

// Repeatable noise: a grey or colour raster of random bytes, and a mono one with the given share of black.
BitmapPtr NoiseBitmap(int width, int height, uint8_t bytesPerPixel, uint32_t seed, unsigned dpi = 300);
BitmapPtr MonoNoiseBitmap(int width, int height, int blackPercent, uint32_t seed, unsigned dpi = 300);

// Equal size, depth and bytes.
bool SamePixels(const CGMBitmap& a, const CGMBitmap& b);

}  // namespace support
