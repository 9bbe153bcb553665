#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/Types.h"

class CxImage;
class OrvandCGMImage;

// The bits of an envelope's options word that the passes read.

// The page was rendered, not scanned.
inline constexpr DWORD ENVELOPE_OPTION_FROM_VECTORS = 0x80;
// Adds OCR_FLAG_SCRIPT_TEXT, but only together with the option above.
inline constexpr DWORD ENVELOPE_OPTION_SCRIPT_TEXT = 0x400;

// An entry of the list that an envelope keeps for its host.
class ORVAND_API COcrEnvelopeItem {
public:
    virtual ~COcrEnvelopeItem() = default;
};

namespace OrvandOCR {

class IOCREngine;
class IOCRResults;
class OCRImage;

// One result and its place. The rectangle counts pixels of the component's own resolution from the bottom left corner
// of the page, so `top` is the edge that a reader sees lower down; right and bottom lie just outside it.
struct OCRRegionRecord {
    IOCRResults* results = nullptr;  // goes back to the engine in Reset
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint8_t flag = 0;
};

struct OCRPageResults {
    std::vector<OCRRegionRecord> records;
    int32_t rotation = 0;  // degrees clockwise, 0 to 359
    double skew = 0;       // degrees
    int64_t xResolution = 0;
    int64_t yResolution = 0;
    uint64_t width = 0;
    uint64_t height = 0;
};

// Carries one page between host, engine and library: the host puts the page image in, the engine's passes add their
// records, and the host reads those and calls Reset before it deletes the envelope. The values named after the host are
// only kept for it. One thread uses an envelope at a time, and other modules rely on the order of its operations.
class ORVAND_API IOCREnvelope {
public:
    using HostBlock = std::array<std::byte, 48>;

    // Releases neither the results nor the images, since only their engine can destroy the results.
    virtual ~IOCREnvelope() = default;
    // Gives the results back to the engine and frees the images, the page, the composite and the buffer. The page
    // information and the other values stay.
    virtual void Reset(IOCREngine& engine) = 0;
    // Whether there are no records.
    virtual bool IsEmpty() const = 0;
    virtual OCRPageResults& GetPageResults() = 0;
    // The images behind the results, owned by the envelope.
    virtual std::vector<OCRImage*>& GetImages() = 0;

    // Reloads an image that was swapped out; null when there is none or its file can't be read.
    virtual CxImage* GetPageImage() = 0;
    // Takes the image over. One that was held before is not deleted.
    virtual void SetPageImage(CxImage* image) = 0;
    // Moves the image into a temporary file. When that fails it stays in memory.
    virtual void SwapOutPageImage() = 0;

    // A block of the global operator new, which the envelope takes over.
    virtual void* GetBuffer() const = 0;
    virtual void SetBuffer(void* buffer) = 0;
    virtual int32_t GetHostLong2() const = 0;
    virtual void SetHostLong2(int32_t value) = 0;

    // The segmented page, between DoCGMOnly and DoOCROnly.
    virtual OrvandCGMImage* GetComposite() const = 0;
    // Takes the object over. One that was held before is not deleted: it may already be gone, or be the caller's again.
    virtual void SetComposite(OrvandCGMImage* composite) = 0;

    virtual int32_t GetHostLong1() const = 0;
    virtual void SetHostLong1(int32_t value) = 0;
    virtual int32_t GetPageNumber() const = 0;
    virtual void SetPageNumber(int32_t number) = 0;
    virtual std::wstring& GetHostText() = 0;
    virtual void SetHostText(const std::wstring& text) = 0;
    virtual int64_t GetHostValue1() const = 0;
    virtual void SetHostValue1(int64_t value) = 0;
    virtual int64_t GetHostValue2() const = 0;
    virtual void SetHostValue2(int64_t value) = 0;
    virtual DWORD GetOptions() const = 0;
    virtual void SetOptions(DWORD options) = 0;
    virtual std::string& GetHostString1() = 0;
    virtual std::string& GetHostString2() = 0;
    virtual std::vector<COcrEnvelopeItem>& GetHostItems() = 0;
    virtual bool GetHostFlag() const = 0;
    virtual void SetHostFlag(bool flag) = 0;
    virtual HostBlock& GetHostBlock() = 0;
};

}  // namespace OrvandOCR
