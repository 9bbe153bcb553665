#include "ocr/COCRResults.h"

#include <algorithm>

#include "core/Units.h"

namespace OrvandOCR {

OCRPoint COCRResultsImageRegion::GetPoint(unsigned index) const {
    switch (index) {
        case 0: return {m_bounds.left, m_bounds.top};
        case 1: return {m_bounds.right, m_bounds.top};
        case 2: return {m_bounds.right, m_bounds.bottom};
        case 3: return {m_bounds.left, m_bounds.bottom};
        default: return {};
    }
}

COCRResultsGraphicRegion::COCRResultsGraphicRegion(int x, int y, int width, int height, OCRColor color,
                                                   unsigned lineWidth, bool filled, bool line)
    : m_graphicType(filled ? OCR_GRAPHIC_FILLED : OCR_GRAPHIC_OUTLINE), m_color(color), m_lineWidth(lineWidth) {
    if (width < 2 || height < 2 || line) m_graphicType = OCR_GRAPHIC_LINE;
    m_bounds.left = static_cast<uint32_t>(x);
    m_bounds.top = static_cast<uint32_t>(y);
    m_bounds.right = m_bounds.left + static_cast<uint32_t>(width) - 1;
    m_bounds.bottom = m_bounds.top + static_cast<uint32_t>(height) - 1;
}

void COCRResultsGraphicRegion::Scale(int from, int to) {
    const double factor = Ratio(to, from);
    for (uint32_t* edge : {&m_bounds.left, &m_bounds.top, &m_bounds.right, &m_bounds.bottom})
        *edge = static_cast<uint32_t>(Truncate(*edge * factor));
}

void UnionOCRRectangle(OCRRectangle& target, const OCRRectangle& source) {
    if (target.left == target.top && target.top == target.right && target.right == target.bottom) {
        target = source;
        return;
    }
    target = {std::min(target.left, source.left), std::min(target.top, source.top),
              std::max(target.right, source.right), std::max(target.bottom, source.bottom)};
}

}  // namespace OrvandOCR
