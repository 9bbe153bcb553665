#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "blocks/CGMCreateBlocks.h"
#include "core/CGMBlock.h"
#include "core/OSDResults.h"
#include "core/Units.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"
#include "page/CDetectorOSDEngine.h"
#include "page/ExchangeSort.h"
#include "page/OrvandCGMAutoRotate.h"
#include "page/OrvandCGMDeskew.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "page/WorkingMono.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMHeavyMonoNoiseFilter.h"
#include "pixels/CGMRemoveBoundaryNoise.h"
#include "shapes/CGMRemoveScannerNoise.h"
#include "tracing/CTracerScope.h"

using page::WorkingMono;

namespace {

// Too large, and too evenly dark, for cleaning or measuring to be worth their time.
bool IsLargeNoisyScan(const CGMBitmap& mono) {
    if (mono.GetAreaInches() <= 2000.0) return false;
    const double density = mono.GetDensity();
    return density > 0.2 && density < 0.8;
}

// The block map has lost far more specks than the plain filter took from the mono: they come in clusters.
bool IsHeavyNoise(double mapNoisePercent, double monoNoisePercent) {
    return mapNoisePercent > 0.1 && monoNoisePercent / mapNoisePercent < 0.6667;
}

double ReadMono(CGMBitmap& mono, CGMDarkForestText& detector) {
    detector.SetInput(&mono);
    detector.Process();
    detector.SetInput(nullptr);
    return detector.GetRecognizedPercent();
}

std::vector<const CGMBitmap*> StrokesAmong(const std::vector<OCRBitmapPtr>& graphics) {
    std::vector<const CGMBitmap*> strokes;
    for (const OCRBitmapPtr& graphic : graphics) {
        if (graphic->IsVectorComponent() && !graphic->IsRectangleComponent() && !graphic->IsUnderlineComponent())
            strokes.push_back(graphic.get());
    }
    return strokes;
}

struct CutBlock {
    OCRBitmapPtr block;  // both null when there is no memory for either
    OCRBitmapPtr mono;
};

// The mono is cut beforehand, with ExtractBlockMono.
CutBlock ExtractBlock(CGMCreateBlocks& blocks, size_t index, OCRBitmapPtr mono, CGMBlock& context) {
    CutBlock cut{blocks.ExtractBlock(index), std::move(mono)};
    if (!cut.block || !cut.mono) return {};
    cut.block->SetBlock(&context);
    for (CGMBitmap* raster : {cut.block.get(), cut.mono.get()}) {
        raster->SetComponentTextAngle(blocks.GetBlockAngle(index));
        raster->SetComponentTextLanguage(static_cast<int>(blocks.GetBlockScripts(index)));
    }
    return cut;
}

struct OwnVote {
    double angle = 0;
    double confidence = 0;
    bool deskewWanted = true;
};

OwnVote VoteOnOrientation(CGMBitmap& gray) {
    const BitmapPtr mono = Run(CGMConvertToMono(&gray));
    if (!mono) return {};
    CGMDarkForestAutoRotate vote(mono.get());
    if (!Succeeds(vote)) return {.deskewWanted = vote.IsDeskewWanted()};
    return {vote.GetAngle(), vote.GetConfidence(), vote.IsDeskewWanted()};
}

}  // namespace

bool OrvandCGMImage::ProcessOCR(CDetectorOSDEngine* detector) {
    const CTracerScope scope(L"OrvandCGMImage::ProcessOCR()");
    if (!m_page || m_page->IsTransparent()) return false;
    const page::ReleaseOnExit maskRelease(m_colorMask);
    const page::ReleaseOnExit graphicsRelease(m_graphicComponents);

    OptimizeBigColoredImageOriginal();
    m_resampled = IsUnreasonableBitmapSize(0);
    if (m_resampled) ResampleReasonableDPIOriginal();
    m_colorPage = false;
    if (m_page->GetBpp() == 4) SetupOriginalColorMask(*m_page, true);
    const std::optional<PreparedPage> prepared = PreparePage();
    if (!prepared) return false;
    ProcessOSD(detector);

    const double turnedBefore = m_wasAutoRotated;
    CGMDarkForestText textDetector;
    if (!ProcessOCRComponent(*m_page, false, prepared->isSheet, false, textDetector)) return false;
    m_scriptBits = textDetector.GetScriptBits();

    FileGraphicComponents();
    page::ExchangeSort(m_components,
                       [](const BitmapPtr& a, const BitmapPtr& b) { return CompareComponents(a.get(), b.get()); });
    if (m_components.empty()) {
        // So far only a copy of the page has been turned.
        if (m_wasAutoRotated != turnedBefore) m_page->FlipInPlace(m_wasAutoRotated - turnedBefore);
        SetFinalPage(*m_page);
        AttachWholePage();
    }
    return true;
}

void OrvandCGMImage::ProcessOSD(CDetectorOSDEngine* detector) {
    m_page->SetPageOSDResults(nullptr);
    m_osdResults.reset();
    if (!detector || !m_page->IsOk()) return;

    BitmapPtr gray = Run(CGMConvertToGray(m_page.get(), {.whiten254 = false, .darkenSaturated = true}));
    if (gray) gray = page::AdjustContrast(*gray, true).raster;
    if (!gray) return;
    const OwnVote vote = VoteOnOrientation(*gray);
    if (!Succeeds(CGMRemoveBoundaryNoise(gray.get(), kWhite, true, 0, /*inPlace=*/true))) return;

    m_osdResults.reset(detector->DetectOSD(gray.get(), m_pageNumber));
    m_page->SetPageOSDResults(m_osdResults.get());
    if (!m_osdResults) return;
    m_osdResults->deskewWanted = vote.deskewWanted;
    // On a Japanese page, our own vote backs up a detector that it agrees with.
    if (m_osdResults->script == kScriptJapanese && Round(vote.angle) == m_osdResults->angle) {
        m_osdResults->orientationConfidence += vote.confidence;
        m_osdResults->orientationReliable = m_osdResults->orientationConfidence > 1e-5;
    }
}

bool OrvandCGMImage::ProcessOCRComponent(CGMBitmap& component, bool prepared, bool isSheet, bool deepTables,
                                         CGMDarkForestText& detector) {
    const CTracerScope scope(L"OrvandCGMImage::ProcessOCRComponent(..)");
    // Unless the component was prepared, this mono only serves to find the angles, and a better one is searched for.
    WorkingMono mono = prepared ? CreateWorkingMono(component) : CreateAnglesMono(component);
    if (!mono.raster) return false;
    component.SetInverseComponent(mono.inverse);

    BitmapPtr copy;
    if (!prepared) {
        const bool noisy = IsLargeNoisyScan(*mono.raster);
        copy = CopyBitmap(noisy ? L"LargeNoiseOriginal" : L"FromOriginal", component);
        if (!copy) return false;
        m_wasDeskewed = 0;
        // On a page judged white on black the noise step would see the turned page, whose light patches, text
        // among them, are its shapes.
        const bool cleanNoise = !mono.inverse;
        if (!noisy && !(Straighten(copy, mono.raster, isSheet, cleanNoise) && FindBestMono(*copy, mono, detector)))
            return false;
        // The page is white on black only when the mono that its blocks are cut from says so.
        component.SetInverseComponent(mono.inverse);
        copy->SetInverseComponent(mono.inverse);
        m_anglesDone = true;
        SetFinalPage(*copy);
    }
    CGMBitmap& work = prepared ? component : *copy;

    CGMCreateBlocks blocks(&work, mono.raster, m_colorMask,
                           {.allowRetry = !prepared,
                            .fromVectors = m_fromVectors,
                            .darkForestText = &detector,
                            .osd = m_osdResults && m_osdResults->HasScript() ? m_osdResults.get() : nullptr,
                            .vectorComponents = StrokesAmong(m_graphicComponents)});
    if (!Succeeds(blocks)) return false;
    if (blocks.GetBlockCount() == 0) blocks.AddWholeAreaBlock();
    const bool heavyNoise = IsHeavyNoise(blocks.GetNoiseShare(), mono.noisePercent) &&
                            page::Replace(mono.raster, CGMHeavyMonoNoiseFilter(mono.raster.get()));

    CGMBlock context{.page = &work,
                     .background = mono.inverse ? CGMBlock::kBlackBackground : CGMBlock::kWhiteBackground};
    // The blocks' monos are all that is read of the page's mono: cut first, they let it go before any block is built.
    std::vector<OCRBitmapPtr> blockMonos(blocks.GetBlockCount());
    for (size_t i = 0; i < blockMonos.size(); ++i) blockMonos[i] = blocks.ExtractBlockMono(i);
    mono.raster.reset();

    bool allHandled = true;
    for (size_t i = 0; i < blockMonos.size(); ++i) {
        CutBlock cut = ExtractBlock(blocks, i, std::move(blockMonos[i]), context);
        allHandled &= cut.block && ProcessOCRBlock(component, std::move(cut.block), std::move(cut.mono), heavyNoise,
                                                   deepTables, detector);
    }
    // A picture too pale to leave ink in the mono got no block.
    if (allHandled && !prepared && !m_searchableText) allHandled = FileUncoveredColorPictures(context);
    if (allHandled) MergeOCRTextComponents(context);
    return allHandled;
}

// Takes the scanner's noise out of the page and its mono, and makes them upright and level.
bool OrvandCGMImage::Straighten(BitmapPtr& work, BitmapPtr& mono, bool isSheet, bool cleanNoise) {
    const BitmapPtr noise =
        cleanNoise
            ? Run(CGMRemoveScannerNoise(mono, m_colorMask, {.isSheet = isSheet, .removeBlobs = m_searchableText}))
            : nullptr;
    if (noise) {
        mono->ApplyMask(noise.get(), nullptr);
        work->ApplyMask(noise.get(), nullptr);
    }

    bool deskewWanted = false;
    if (m_osdResults && m_osdResults->HasOrientation()) {
        TurnAsDetected(*work, *mono);
        deskewWanted = m_osdResults->deskewWanted;
    } else {
        OrvandCGMAutoRotate rotate(work.get(), mono, m_colorMask, m_autoRotate);
        page::Replace(work, rotate);
        m_wasAutoRotated -= rotate.GetAngle();
        deskewWanted = rotate.IsDeskewWanted();
    }

    if (deskewWanted) {
        OrvandCGMDeskew deskew(work.get(), mono, m_colorMask, {.apply = true, .noPadding = isSheet, .turnInput = true});
        page::Replace(work, deskew);
        if (deskew.GetAngle() != 0) m_wasDeskewed = -deskew.GetAngle();
    }

    if (!noise && m_wasDeskewed == 0) return true;
    return Succeeds(CGMRemoveBoundaryNoise(work.get(), kWhite, isSheet, m_wasDeskewed, /*inPlace=*/true));
}

void OrvandCGMImage::TurnAsDetected(CGMBitmap& work, CGMBitmap& mono) {
    const int degrees = static_cast<int>(std::lround(m_osdResults->angle / 90.0) % 4) * 90;
    if (degrees == 0 || (std::abs(degrees) == 180 && !m_autoRotate)) return;
    for (CGMBitmap* raster : {&work, &mono, m_colorMask.get()})
        if (raster) raster->FlipInPlace(-degrees);
    m_wasAutoRotated -= degrees;
}

// Makes the mono afresh from the straightened page, in the way under which its text reads best, and leaves the detector
// with what it read there.
bool OrvandCGMImage::FindBestMono(CGMBitmap& work, WorkingMono& mono, CGMDarkForestText& detector) {
    mono = {};
    const page::ContrastedGray gray = page::CreateWorkingGray(work);
    if (!gray.raster) return false;
    m_paperLevel = gray.paperLevel;
    const page::Binarization first{m_monoThreshold, m_monoDilation};
    mono = page::Binarize(*gray.raster, first);
    if (!mono.raster) return false;

    // The search mostly settles on its latest attempt, whose mono is then kept rather than made again.
    page::Binarization lastRead = first;
    WorkingMono lastMono;
    double lastScore = ReadMono(*mono.raster, detector);
    const auto attempt = [&](page::Binarization binarization) {
        lastRead = binarization;
        lastMono = {};
        lastScore = DarkForestImprovalAttempt(*gray.raster, binarization, detector, lastMono);
        return lastScore;
    };
    const page::Binarization best = page::SearchBinarization({.binarization = first,
                                                              .score = lastScore,
                                                              .dpi = work.GetXDpi(),
                                                              .bilevelSource = m_bilevelSource,
                                                              .colorPage = m_colorPage,
                                                              .contrastStretched = gray.stretched},
                                                             attempt);
    m_adaptiveThreshold = best.threshold;
    m_adaptiveDilation = best.dilation;

    // The detector is left with what it read at the values chosen.
    if (best != lastRead) attempt(best);
    // A dilation helps the recogniser, but blocks are cut from the strokes as they are.
    page::Binarization built = first;
    if (best.threshold != first.threshold) {
        m_monoThreshold = best.threshold;
        built = best;
        mono = built == lastRead ? std::move(lastMono) : page::Binarize(*gray.raster, built);
        if (!mono.raster) return false;
    }
    lastMono = {};
    if (!page::KeepsTurnedMono(mono.inverse, lastScore)) {
        mono = page::Binarize(*gray.raster, built, /*detectPolarity=*/false);
        if (!mono.raster) return false;
        ReadMono(*mono.raster, detector);
    }

    detector.RemoveSpeckles(&work, mono.raster.get());
    detector.UpdateNoTextFlag(m_colorPage);
    return true;
}

double OrvandCGMImage::DarkForestImprovalAttempt(CGMBitmap& gray, page::Binarization binarization,
                                                 CGMDarkForestText& detector, WorkingMono& mono) {
    mono = page::Binarize(gray, binarization);
    return mono.raster ? ReadMono(*mono.raster, detector) : 0;
}
