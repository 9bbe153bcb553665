#include "ocr/COcrEnvelope.h"

#include <memory>
#include <utility>

#include "ocr/IOCREngine.h"
#include "ocr/OCRImage.h"
#include "page/OrvandCGMImage.h"
#include "pictrix/CxImage.h"
#include "platform/Opal.h"

using namespace OrvandOCR;

namespace {

constexpr size_t kPathCapacity = 260;

}  // namespace

void COcrEnvelope::Reset(IOCREngine& engine) {
    for (OCRRegionRecord& record : m_results.records) engine.DestroyOCRResults(std::exchange(record.results, nullptr));
    m_results.records.clear();
    for (const OCRImage* image : m_images) delete image;
    m_images.clear();
    ReleasePage();
}

CxImage* COcrEnvelope::GetPageImage() {
    if (m_pageImage || !opal_File_Exists(m_tempPath.c_str())) return m_pageImage;

    auto image = std::make_unique<CxImage>(m_tempPath.c_str(), CXIMAGE_FORMAT_PNG);
    if (!image->IsValid()) return nullptr;  // the file stays, for another attempt
    m_pageImage = image.release();
    DeleteTempFile();
    return m_pageImage;
}

void COcrEnvelope::SetPageImage(CxImage* image) {
    m_pageImage = image;
    DeleteTempFile();
}

void COcrEnvelope::SwapOutPageImage() {
    if (!m_pageImage) return;

    // Always a new file: a name whose file has gone is anybody's to take. The string is sized first, so that nothing
    // can throw once the file exists.
    std::wstring path(kPathCapacity, L'\0');
    if (!orvand::pal::OrvandTempFileManager(nullptr).MakeTempFile(path.size(), path.data(), L"epi", L"png")) return;
    path.resize(path.find(L'\0'));
    m_tempPath = std::move(path);

    if (m_pageImage->Save(m_tempPath.c_str(), CXIMAGE_FORMAT_PNG)) {
        delete std::exchange(m_pageImage, nullptr);
    } else {
        opal_File_Delete(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void COcrEnvelope::ReleasePage() {
    delete std::exchange(m_pageImage, nullptr);
    ::operator delete(std::exchange(m_hostBuffer, nullptr));
    DeleteTempFile();
}

void COcrEnvelope::DeleteTempFile() {
    if (!opal_File_Exists(m_tempPath.c_str())) return;
    opal_File_Delete(m_tempPath.c_str());
    m_tempPath.clear();
}

COrvandOCREnvelope::~COrvandOCREnvelope() { delete m_composite; }

void COrvandOCREnvelope::Reset(IOCREngine& engine) {
    COcrEnvelope::Reset(engine);
    delete std::exchange(m_composite, nullptr);
}
