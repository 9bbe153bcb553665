#include "pixels/CGMFlateOrDCT.h"

#include <algorithm>

#include "pictrix/CxImage.h"
#include "pictrix/CxPngMeter.h"

namespace {

uint64_t EncodedSize(CxImage& image, DWORD format) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, format)) return 0;
    CxImage::FreeMemory(buffer);
    return static_cast<uint64_t>(size);
}

}  // namespace

void CGMFlateOrDCT::Process() {
    if (!HasInput()) return;

    CxImage image;
    CGMBitmap::Convert2CxImage(*m_input, &image);
    image.SetJpegQuality(m_jpegQuality);
    const bool opaque = !m_input->IsTransparent();

    CxPngMeter lossless(image);
    // Whether the lossless size passes the limit decides whether DCT is tried, unless no encoding can pass it.
    const bool limitMatters = opaque && lossless.GetMaxSize() > m_sizeLimit;
    const uint64_t firstBound = limitMatters ? std::max(m_sizeLimit, m_exactUpTo) : m_exactUpTo;
    if (!lossless.EncodeUpTo(firstBound)) return Succeed();
    m_losslessSize = lossless.GetSize();
    if (!opaque || m_losslessSize <= m_sizeLimit) return Succeed();

    m_jpegSize = EncodedSize(image, CXIMAGE_FORMAT_JPG);
    // Against the JPEG size, the lossless one must be known up to that size too.
    if (!lossless.EncodeUpTo(std::max(firstBound, m_jpegSize))) {
        m_losslessSize = m_jpegSize = 0;
        return Succeed();
    }
    m_losslessSize = lossless.GetSize();
    Succeed();
}
