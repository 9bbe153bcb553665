#include "pixels/CGMFlateOrDCT.h"

#include "pictrix/CxImage.h"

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
    m_losslessSize = EncodedSize(image, CXIMAGE_FORMAT_PNG);
    if (!m_input->IsTransparent() && m_losslessSize > m_sizeLimit) m_jpegSize = EncodedSize(image, CXIMAGE_FORMAT_JPG);
    Succeed();
}
