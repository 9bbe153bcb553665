#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "platform/Export.h"

class BYTEArray;
class BYTEArrayAllocator;
class CGMBitmap;
class CGMOCRBitmap;
class OCRFontBitmap;
class RGBQUADArray;

namespace OrvandOCR {
class OCRImageBase;
}

// An exception that the raster factory logs and lets through to its caller.
class ORVAND_API CGMException : public std::exception {
public:
    const char* what() const noexcept override { return "CGMException"; }
};

// Sorts the exception in flight; call it only from a catch block. std::bad_alloc passes, CGMException is logged and
// passes, and anything else is logged and ends here.
void CGMExceptionHandler(const char* file, int32_t line);

// The process-wide factory of rasters, and the owner of their memory. It counts its users, and lets go of its pixel
// memory when the last one leaves; memory that rasters still hold stays theirs until they are deleted, and the next
// user gets fresh memory.
//
// The `name` of a raster documents the call and is not stored. A raster for which there is no pixel memory is still
// returned; CGMBitmap::HasData tells.
class ORVAND_API CGMSession {
public:
    CGMSession();
    CGMSession(const CGMSession&) = delete;
    CGMSession& operator=(const CGMSession&) = delete;
    virtual ~CGMSession();

    static CGMSession& Instance();

    // Both return the new count. Between Instance() and IncReferenceCount another thread's last reference may end the
    // session; CGMSessionReference does both in one act.
    int IncReferenceCount(const wchar_t* name);
    int DecReferenceCount(const wchar_t* name);

    CGMBitmap* CreateCGMBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi,
                               unsigned char bytesPerPixel, BYTEArray** reuseSlot, bool zero);
    CGMBitmap* CreateCGMBitmap(const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel, bool copyData,
                               bool clear);
    // A colour raster whose row 0 is the image's last row. Only the two three-byte layouts are copied; any other is
    // logged and gives a black raster.
    CGMBitmap* CreateCGMBitmap(const wchar_t* name, const OrvandOCR::OCRImageBase* image);
    CGMOCRBitmap* CreateCGMOCRBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi,
                                     unsigned char bytesPerPixel, bool zero);
    CGMOCRBitmap* CreateCGMOCRBitmap(const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel,
                                     bool copyData, bool clear);
    OCRFontBitmap* CreateOCRFontBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                                       unsigned yDpi);
    void DeleteCGMBitmap(const CGMBitmap* bitmap);

    // Rasters are deleted at once, so there is nothing to release later, collect or check.
    void ReleaseCGMBitmap(CGMBitmap*) {}
    void Collect() {}
    bool BitmapOk(const CGMBitmap*) const { return true; }

    BYTEArray* NewBYTEArray(int size, CGMBitmap* owner);
    void DeleteBYTEArray(BYTEArray* array);
    RGBQUADArray* NewRGBQUADArray(int entries, CGMBitmap* owner);
    void DeleteRGBQUADArray(RGBQUADArray* array);

    BYTEArrayAllocator* GetByteArrayAllocator() const { return m_allocator.get(); }
    bool IsValid() const { return m_tag == kValidTag; }

private:
    friend class BYTEChunkBuffer;
    friend class CGMSessionReference;

    static CGMSession& SessionWhileLocked();

    // Null without a session. The memory stays while the pointer is held, even if the session ends on another thread.
    static std::shared_ptr<BYTEArrayAllocator> CurrentAllocator();

    static constexpr uint32_t kValidTag = 4245;

    uint32_t m_tag = kValidTag;
    std::shared_ptr<BYTEArrayAllocator> m_allocator;
    int32_t m_referenceCount = 0;
};

// One counted reference to the session, which it creates when there is none.
class ORVAND_API CGMSessionReference {
public:
    explicit CGMSessionReference(const wchar_t* name);
    CGMSessionReference(const CGMSessionReference&) = delete;
    CGMSessionReference& operator=(const CGMSessionReference&) = delete;
    ~CGMSessionReference() { m_session->DecReferenceCount(m_name); }

    CGMSession* operator->() const { return m_session; }

private:
    CGMSession* m_session;
    const wchar_t* m_name;
};
