/*
 * Keeps the process-wide session, through which rasters and their arrays are made and deleted, and
 * the allocator behind it. Instance and CGMSessionReference create both on demand under one mutex.
 * When the reference count falls to zero the allocator is retired, and the next call of
 * SessionWhileLocked makes a new one. The raster factories run through Guarded, which logs an
 * unexpected exception and returns null, while std::bad_alloc and CGMException travel on to the
 * caller.
 */
#include "core/CGMSession.h"

#include <mutex>
#include <new>

#include "core/BYTEChunkBuffer.h"
#include "core/CGMOCRBitmap.h"
#include "core/OCRFontBitmap.h"
#include "core/OCRImageBase.h"
#include "core/PixelView.h"
#include "core/RGBQUADArray.h"
#include "platform/Opal.h"
#include "tracing/CTracer.h"

namespace {

// Guards the pointer below and the session's reference count. A session that is alive at unload is left alone, since a
// host's own statics may still hold rasters.
constinit std::mutex g_sessionMutex;
constinit CGMSession* g_session = nullptr;

}  // namespace

// The process-wide session object is never deleted, since rasters that a host keeps without a reference still name
// it. What ends with its last user is its memory: the allocator, which stays only for the arrays still cut from it.
CGMSession& CGMSession::SessionWhileLocked() {
    // The caller must hold g_sessionMutex; it isn't recursive, so this function can't take it
    // again.
    if (!g_session) g_session = new CGMSession;
    // The session outlives its allocator: after the last reference has gone the member is null,
    // and the next user gets a fresh allocator here.
    if (!g_session->m_allocator) g_session->m_allocator = std::make_shared<BYTEArrayAllocator>();
    return *g_session;
}

namespace {

// The numbers by which the log tells the factories apart. Tools that read the log know them.
enum class FactoryLine : int32_t {
    FromOcrImage = 346,
    BySource = 423,
    Font = 462,
    BySize = 500,
    OcrBySize = 541,
    OcrBySource = 578,
};

template <class Make>
auto Guarded(FactoryLine line, Make make) -> decltype(make()) {
    try {
        return make();
    } catch (...) {
        // Has to be called inside the catch block, as it rethrows the exception in flight. The
        // null below is reached only when the handler swallowed it.
        CGMExceptionHandler("Shared/Common/CompositeImage/cgmsession", static_cast<int32_t>(line));
        return nullptr;
    }
}

// On an unknown type, missing data or rows that are too short, the target is left as it was, which
// for its caller means zeroed.
void CopyOcrImage(const OrvandOCR::OCRImageBase& image, PixelView<tagRGBQUAD> target) {
    const OrvandOCR::OCR_IMAGE_TYPE type = image.GetImageDataType();
    if (type != OrvandOCR::OCR_IMAGE_RGB24 && type != OrvandOCR::OCR_IMAGE_BGR24) {
        Trace(L"Unexpected type of OCR Image");
        return;
    }
    const unsigned char* data = image.GetData();
    const size_t rowBytes = image.GetByteWidth();
    // Rows may be longer than their pixels, but not shorter: a width of 100 needs at least 300
    // bytes.
    if (!data || rowBytes < size_t{3} * target.Width()) return;

    // The offset of red within a pixel; blue is at 2 - red, so RGB reads bytes 0, 1, 2 and BGR
    // reads 2, 1, 0.
    const int red = type == OrvandOCR::OCR_IMAGE_RGB24 ? 0 : 2;
    for (int y = 0; y < target.Height(); ++y) {
        const unsigned char* in = data + (target.Height() - 1 - y) * rowBytes;
        for (tagRGBQUAD& pixel : target.Row(y)) {
            pixel = Rgb(in[red], in[1], in[2 - red]);
            in += 3;
        }
    }
}

void LogException(const char* file, int32_t line) {
    if (file)
        Trace(L"CGMExceptionHandler: %s(%ld)", orvand::pal::ToUCS2(file, 0).c_str(), line);
    else
        Trace(L"CGMExceptionHandler: unknown file(%ld)", line);
}

}  // namespace

// Sorts the current exception by rethrowing it, so calling this with none in flight ends the
// program. Lack of memory passes through unlogged, a CGMException is logged and passed on, and
// anything else is logged and dropped.
void CGMExceptionHandler(const char* file, int32_t line) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const CGMException&) {
        LogException(file, line);
        throw;
    } catch (...) {
        LogException(file, line);
    }
}

CGMSession::CGMSession() : m_allocator(std::make_shared<BYTEArrayAllocator>()) {}

CGMSession::~CGMSession() { m_tag = 0; }

CGMSession& CGMSession::Instance() {
    const std::scoped_lock lock(g_sessionMutex);
    return SessionWhileLocked();
}

std::shared_ptr<BYTEArrayAllocator> CGMSession::CurrentAllocator() {
    const std::scoped_lock lock(g_sessionMutex);
    // Creates nothing, unlike Instance: the result is null before the first use and after the last
    // reference has gone. The shared pointer keeps the allocator alive for the caller even if the
    // session gives it up meanwhile.
    return g_session ? g_session->m_allocator : nullptr;
}

int CGMSession::IncReferenceCount(const wchar_t* /*name*/) {
    const std::scoped_lock lock(g_sessionMutex);
    return ++m_referenceCount;
}

int CGMSession::DecReferenceCount(const wchar_t* /*name*/) {
    std::shared_ptr<BYTEArrayAllocator> ended;
    int count = 0;
    {
        const std::scoped_lock lock(g_sessionMutex);
        // Moving the pointer out leaves the member null, which tells SessionWhileLocked to make a
        // new allocator. From here on no new caller can get the old one from the session.
        if (--m_referenceCount == 0 && g_session == this) ended = std::move(m_allocator);
        // Copied under the lock, since another thread may change the count as soon as it is
        // released.
        count = m_referenceCount;
    }
    // Outside the lock, since unmapping memory takes a while. What rasters of the host still use stays theirs.
    if (ended) ended->Retire();
    return count;
}

CGMSessionReference::CGMSessionReference(const wchar_t* name) : m_name(name) {
    // Finding the session and counting the reference happen under one lock. Otherwise another
    // thread could drop the last reference in between and leave this one with a session without an
    // allocator.
    const std::scoped_lock lock(g_sessionMutex);
    m_session = &CGMSession::SessionWhileLocked();
    ++m_session->m_referenceCount;
}

CGMBitmap* CGMSession::CreateCGMBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                                       unsigned yDpi, unsigned char bytesPerPixel, BYTEArray** reuseSlot, bool zero) {
    return Guarded(FactoryLine::BySize, [&] {
        return new CGMBitmap(this, name, width, height, xDpi, yDpi, bytesPerPixel, reuseSlot, zero);
    });
}

CGMBitmap* CGMSession::CreateCGMBitmap(const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel,
                                       bool copyData, bool clear) {
    return Guarded(FactoryLine::BySource,
                   [&] { return new CGMBitmap(this, name, source, bytesPerPixel, copyData, clear); });
}

CGMBitmap* CGMSession::CreateCGMBitmap(const wchar_t* name, const OrvandOCR::OCRImageBase* image) {
    if (!image) return nullptr;
    return Guarded(FactoryLine::FromOcrImage, [&] {
        // Held by a unique_ptr so that an exception while copying deletes the raster. It is
        // created zeroed because CopyOcrImage may decline to write.
        auto bitmap = std::make_unique<CGMBitmap>(this, name, image->GetWidth(), image->GetHeight(), image->GetDPI(),
                                                  image->GetDPI(), sizeof(tagRGBQUAD), nullptr, true);
        if (bitmap->HasData()) CopyOcrImage(*image, ColorViewOf(*bitmap));
        return bitmap.release();
    });
}

CGMOCRBitmap* CGMSession::CreateCGMOCRBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                                             unsigned yDpi, unsigned char bytesPerPixel, bool zero) {
    return Guarded(FactoryLine::OcrBySize,
                   [&] { return new CGMOCRBitmap(this, name, width, height, xDpi, yDpi, bytesPerPixel, zero); });
}

CGMOCRBitmap* CGMSession::CreateCGMOCRBitmap(const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel,
                                             bool copyData, bool clear) {
    return Guarded(FactoryLine::OcrBySource,
                   [&] { return new CGMOCRBitmap(this, name, source, bytesPerPixel, copyData, clear); });
}

OCRFontBitmap* CGMSession::CreateOCRFontBitmap(const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                                               unsigned yDpi) {
    return Guarded(FactoryLine::Font, [&] { return new OCRFontBitmap(this, name, width, height, xDpi, yDpi); });
}

// Serves the derived rasters too, since the destructor is virtual. Null is allowed.
void CGMSession::DeleteCGMBitmap(const CGMBitmap* bitmap) { delete bitmap; }

BYTEArray* CGMSession::NewBYTEArray(int size, CGMBitmap* owner) {
    auto array = std::make_unique<BYTEArray>();
    // If Create throws, the unique_ptr frees the array object; otherwise the caller owns it until
    // DeleteBYTEArray.
    array->Create(size, owner);
    return array.release();
}

void CGMSession::DeleteBYTEArray(BYTEArray* array) { delete array; }

RGBQUADArray* CGMSession::NewRGBQUADArray(int entries, CGMBitmap* owner) {
    auto array = std::make_unique<RGBQUADArray>();
    // An array can come back without storage, so callers check Get() before writing, as
    // ReplacePalette does.
    array->Create(entries, owner);
    return array.release();
}

void CGMSession::DeleteRGBQUADArray(RGBQUADArray* array) { delete array; }
