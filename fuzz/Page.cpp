// Whole pages through Initialize and Process, as a host hands them over: any depth, resolution, colour class, flags and
// order, with a drawn page that reaches the roads and builders.

#include <orvandocr.h>

#include <limits>

#include "Drawing.h"
#include "FuzzInput.h"

namespace {

using fuzz::Depth;
using fuzz::FuzzInput;

// Past the trivial check a page must be three quarters of an inch each way; at most a few hundred pixels a side keeps
// a run quick.
constexpr uint32_t kMaxWidth = 600;
constexpr uint32_t kMaxHeight = 800;
constexpr int kMaxOperations = 40;

constexpr Depth kDepths[] = {Depth::Mono,     Depth::Gray8,    Depth::Rgb,  Depth::RgbAlpha,
                             Depth::Palette8, Depth::Palette4, Depth::Gray2};
constexpr int32_t kDpis[] = {300, 300, 200, 150, 96, 72, 400, 600, 1200, 0, 1, -1, 240, 100};
constexpr ENUM_CXIMAGEPLUS_SORTORDER kOrders[] = {CXIMAGEPLUS_ORDER_IVT,
                                                  CXIMAGEPLUS_ORDER_ITV,
                                                  CXIMAGEPLUS_ORDER_IVT1,
                                                  CXIMAGEPLUS_ORDER_IT1V,
                                                  static_cast<ENUM_CXIMAGEPLUS_SORTORDER>(4),
                                                  static_cast<ENUM_CXIMAGEPLUS_SORTORDER>(-1)};

// What hosts do with the pass that asks only for the angles, with a full pass, or with both.
enum class Pass { Process, Angles, ProcessThenAngles, AnglesThenProcess };

int32_t ReadDpi(FuzzInput& input) {
    if (input.Range(0, 15) != 0) return input.Pick(kDpis);
    switch (input.Range(0, 3)) {
        case 0: return static_cast<int32_t>(input.Range(2, 2400));
        case 1: return static_cast<int32_t>(input.Range(2, 65535));
        case 2: return std::numeric_limits<int32_t>::max();
        default: return std::numeric_limits<int32_t>::min();
    }
}

DWORD ReadFlags(FuzzInput& input) {
    const uint8_t bits = input.Byte();
    DWORD flags = 0;
    if (bits & 1) flags |= OCR_FLAG_CGM;
    if (bits & 2) flags |= OCR_FLAG_SEARCHABLE_TEXT;
    if (bits & 4) flags |= OCR_FLAG_AUTOROTATE;
    if (bits & 8) flags |= OCR_FLAG_PASS_ONLY;
    if (bits & 16) flags |= OCR_FLAG_FROM_VECTORS;
    if (bits & 32) flags |= OCR_FLAG_SCRIPT_TEXT;
    return flags;
}

// Everything a host may read of a component, the pixels pinned as they must be.
void ReadComponents(OrvandCGMImage& page) {
    page.RemoveOriginalImage();
    while (page.Count() > 0) {
        const uint64_t last = page.Count() - 1;
        unsigned long xDpi = 0, yDpi = 0, dx = 0, dy = 0;
        page.GetComponentInfo(last, &xDpi, &yDpi, &dx, &dy);
        (void)page.GetComponentMustOCR(last);
        (void)page.GetComponentTextAngle(last);
        (void)page.GetComponentDistance(last);
        const CGMBitmap& component = *page.GetCGMComponent(last);
        {
            const BYTEArrayAutoPin pin = component.GetDataArrayEx();
            CxImage image;
            CGMBitmap::Convert2CxImage(component, &image);
        }
        page.RemoveComponent(last);
    }
}

bool Segment(OrvandCGMImage& page, CxImage image, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags,
             ENUM_CXIMAGEPLUS_SORTORDER order, Pass pass, bool copy) {
    if (!page.Initialize(image, type, flags, order, 1, nullptr)) return false;
    image.Destroy();
    const bool process = pass != Pass::Angles;
    const bool angles = pass != Pass::Process;
    if (angles && pass == Pass::AnglesThenProcess) (void)page.GetWasAutoRotated(), (void)page.GetWasDeskewed();
    if (process && !page.Process(nullptr)) return false;
    if (angles && pass != Pass::AnglesThenProcess) (void)page.GetWasAutoRotated(), (void)page.GetWasDeskewed();
    (void)page.GetFinalWidth(), (void)page.GetFinalHeight(), (void)page.GetFinalDpi();
    if (copy) {
        OrvandCGMImage twin(page);
        ReadComponents(twin);
    }
    ReadComponents(page);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input({data, size});
    const Depth depth = input.Pick(kDepths);
    const uint32_t width = input.Range(1, kMaxWidth);
    const uint32_t height = input.Range(1, kMaxHeight);
    const int32_t xDpi = ReadDpi(input);
    const int32_t yDpi = input.Bit() ? xDpi : ReadDpi(input);
    const auto type = static_cast<ENUM_CXIMAGEPLUS_TYPES>(input.Range(1, 6));
    const DWORD flags = ReadFlags(input);
    const ENUM_CXIMAGEPLUS_SORTORDER order = input.Pick(kOrders);
    const auto pass = static_cast<Pass>(input.Range(0, 3));
    const bool copy = input.Range(0, 3) == 0;
    const uint8_t paper = input.Range(0, 7) == 0 ? input.Byte() : 255;

    fuzz::Canvas canvas(width, height, {paper, paper, paper, 0});
    fuzz::Draw(canvas, input, kMaxOperations);
    CxImage image;
    fuzz::ToImage(canvas, depth, input, image);
    image.SetXDPI(xDpi);
    image.SetYDPI(yDpi);

    // Now and then the same object takes the page a second time, on the other road.
    const bool again = input.Range(0, 7) == 7;
    const CxImage copyOfImage = again ? image : CxImage();

    try {
        OrvandCGMImage page;
        if (!Segment(page, image, type, flags, order, pass, copy)) return 0;
        if (again) (void)Segment(page, copyOfImage, type, flags ^ OCR_FLAG_CGM, order, pass, false);
    } catch (const std::bad_alloc&) {
        // A clean failure that hosts are told to expect.
    }
    return 0;
}
