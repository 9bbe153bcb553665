#pragma once

#include <memory>

#include "Reader.h"

namespace ocr_orvand {

// The reading as one text region for each block, in the coordinates of the image that the picture shows.
std::unique_ptr<OrvandOCR::IOCRResults> ResultsOf(const Reading& reading, const UprightPicture& picture,
                                                  OrvandOCR::OCRImageBase* baseImage);

}  // namespace ocr_orvand
