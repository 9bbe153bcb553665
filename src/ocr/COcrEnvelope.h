#pragma once

#include "ocr/IOCREnvelope.h"
#include "platform/Export.h"

// An envelope without room for a composite. Its page image is in memory, in a temporary PNG file, or absent.
class ORVAND_API COcrEnvelope : public OrvandOCR::IOCREnvelope {
public:
    COcrEnvelope() = default;
    COcrEnvelope(const COcrEnvelope&) = delete;
    COcrEnvelope& operator=(const COcrEnvelope&) = delete;
    ~COcrEnvelope() override { ReleasePage(); }

    void Reset(OrvandOCR::IOCREngine& engine) override;
    bool IsEmpty() const override { return m_results.records.empty(); }
    OrvandOCR::OCRPageResults& GetPageResults() override { return m_results; }
    std::vector<OrvandOCR::OCRImage*>& GetImages() override { return m_images; }

    CxImage* GetPageImage() override;
    void SetPageImage(CxImage* image) override;
    void SwapOutPageImage() override;

    OrvandCGMImage* GetComposite() const override { return nullptr; }
    void SetComposite(OrvandCGMImage*) override {}

    int32_t GetPageNumber() const override { return m_pageNumber; }
    void SetPageNumber(int32_t number) override { m_pageNumber = number; }
    DWORD GetOptions() const override { return m_options; }
    void SetOptions(DWORD options) override { m_options = options; }

    void* GetBuffer() const override { return m_hostBuffer; }
    void SetBuffer(void* buffer) override { m_hostBuffer = buffer; }
    int32_t GetHostLong1() const override { return m_hostLong1; }
    void SetHostLong1(int32_t value) override { m_hostLong1 = value; }
    int32_t GetHostLong2() const override { return m_hostLong2; }
    void SetHostLong2(int32_t value) override { m_hostLong2 = value; }
    std::wstring& GetHostText() override { return m_hostText; }
    void SetHostText(const std::wstring& text) override { m_hostText = text; }
    int64_t GetHostValue1() const override { return m_hostValue1; }
    void SetHostValue1(int64_t value) override { m_hostValue1 = value; }
    int64_t GetHostValue2() const override { return m_hostValue2; }
    void SetHostValue2(int64_t value) override { m_hostValue2 = value; }
    std::string& GetHostString1() override { return m_hostString1; }
    std::string& GetHostString2() override { return m_hostString2; }
    std::vector<COcrEnvelopeItem>& GetHostItems() override { return m_hostItems; }
    bool GetHostFlag() const override { return m_hostFlag; }
    void SetHostFlag(bool flag) override { m_hostFlag = flag; }
    HostBlock& GetHostBlock() override { return m_hostBlock; }

private:
    // The page image, wherever it is, and the host's buffer.
    void ReleasePage();
    void DeleteTempFile();

    OrvandOCR::OCRPageResults m_results;
    std::vector<OrvandOCR::OCRImage*> m_images;
    CxImage* m_pageImage = nullptr;
    std::wstring m_tempPath;
    void* m_hostBuffer = nullptr;
    int32_t m_hostLong1 = 0;
    int32_t m_hostLong2 = 0;
    int32_t m_pageNumber = 0;
    std::wstring m_hostText;
    int64_t m_hostValue1 = 0;
    int64_t m_hostValue2 = 0;
    DWORD m_options = 0;
    bool m_hostFlag = false;
    std::string m_hostString1;
    std::string m_hostString2;
    HostBlock m_hostBlock{};
    std::vector<COcrEnvelopeItem> m_hostItems;
};

// The envelope that engines hand out: it also holds the segmented page.
class ORVAND_API COrvandOCREnvelope : public COcrEnvelope {
public:
    ~COrvandOCREnvelope() override;

    void Reset(OrvandOCR::IOCREngine& engine) override;
    OrvandCGMImage* GetComposite() const override { return m_composite; }
    void SetComposite(OrvandCGMImage* composite) override { m_composite = composite; }

private:
    OrvandCGMImage* m_composite = nullptr;
};
