#pragma once

#include <cstdint>
#include <memory>

#include "pictrix/CxImage.h"

namespace pictrix {
class PngWriter;
}

// Measures how large an image's PNG encoding is without keeping it. The encoding can stop once it has grown past a
// bound, since the bytes written so far are a lower bound on the whole, and a later call goes on from there. The image
// must outlive the meter and stay unchanged while it is used.
class ORVAND_API CxPngMeter {
public:
    explicit CxPngMeter(const CxImage& image);
    CxPngMeter(const CxPngMeter&) = delete;
    CxPngMeter& operator=(const CxPngMeter&) = delete;
    ~CxPngMeter();

    // Encodes until more than `stopAbove` bytes are out or the image is done; false once the encoding failed.
    bool EncodeUpTo(uint64_t stopAbove);
    bool IsDone() const;
    // The bytes so far: the whole size once done, otherwise more than the last bound.
    uint64_t GetSize() const;
    // No encoding of this image is larger.
    uint64_t GetMaxSize() const;

private:
    const CxImage& m_image;
    std::unique_ptr<pictrix::PngWriter> m_writer;
    bool m_failed = false;
};
