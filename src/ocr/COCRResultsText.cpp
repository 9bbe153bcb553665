#include "ocr/COCRResultsText.h"

#include <algorithm>
#include <iterator>

#include "ocr/COCRResults.h"

namespace OrvandOCR {
namespace {

using LinePtr = std::unique_ptr<IOCRResultsTextLine>;

constexpr double kSameBandShare = 0.85;  // of the shorter line's height

bool ShareBand(const OCRRectangle& a, const OCRRectangle& b) {
    const auto span = [](double top, double bottom) { return bottom - top; };
    const double overlap = span(std::max(a.top, b.top), std::min(a.bottom, b.bottom));
    return overlap >= kSameBandShare * std::min(span(a.top, a.bottom), span(b.top, b.bottom));
}

// Null entries go last.
void SortLines(OwnedList<IOCRResultsTextLine>& lines, uint32_t OCRRectangle::*edge) {
    std::ranges::stable_sort(lines, [edge](const LinePtr& a, const LinePtr& b) {
        return a && (!b || a->GetBounds().*edge < b->GetBounds().*edge);
    });
}

// Renews the children that are of the class that can be renewed, and returns the union of all.
template <class Renewable, class Child>
OCRRectangle RegenChildren(OwnedList<Child>& children) {
    OCRRectangle bounds;
    for (const std::unique_ptr<Child>& child : children) {
        if (auto* renewable = dynamic_cast<Renewable*>(child.get())) renewable->RegenBounds();
        if (child) UnionOCRRectangle(bounds, child->GetBounds());
    }
    return bounds;
}

}  // namespace

const wchar_t* COCRResultsTextWord::GetCharString() {
    m_text.clear();
    for (const auto& character : m_chars) m_text += character->GetCharString();
    return m_text.c_str();
}

void COCRResultsTextWord::AddChar(COCRResultsTextChar* character, bool atFront) {
    if (!character) return;
    m_chars.insert(atFront ? m_chars.begin() : m_chars.end(), std::unique_ptr<IOCRResultsTextChar>(character));
    UnionOCRRectangle(m_bounds, character->GetBounds());
}

void COCRResultsTextWord::RegenBounds() {
    m_bounds = {};
    m_baseLine = 0;
    m_confidence = 0;
    if (m_chars.empty()) return;
    for (const auto& character : m_chars) {
        UnionOCRRectangle(m_bounds, character->GetBounds());
        m_baseLine += character->GetBaseLine();
        m_confidence += character->GetCharConfidence();
    }
    m_baseLine /= m_chars.Count();
    m_confidence /= m_chars.Count();
}

bool COCRResultsTextLine::AddWord(IOCRResultsTextWord* word) {
    if (!word) return false;
    m_words.Append(word);
    UnionOCRRectangle(m_bounds, word->GetBounds());
    return true;
}

void COCRResultsTextLine::RegenBounds() { m_bounds = RegenChildren<COCRResultsTextWord>(m_words); }

void COCRResultsTextRegion::RegenBounds() { m_bounds = RegenChildren<COCRResultsTextLine>(m_lines); }

void COCRResultsTextRegion::ProcessIntersectingLines() {
    SortLines(m_lines, &OCRRectangle::top);
    for (size_t head = 0; head + 1 < m_lines.size() && m_lines[head];) {
        size_t end = head + 1;
        while (end < m_lines.size() && m_lines[end] && ShareBand(m_lines[head]->GetBounds(), m_lines[end]->GetBounds()))
            ++end;
        head = end - head > 1 ? BreakUpLines(head, end) : end;
    }
}

// A line that loses some of its words shrinks to those that stay.
void COCRResultsTextRegion::MoveWordsToNewLines(IOCRResultsTextLine& line, OwnedList<IOCRResultsTextLine>& newLines) {
    auto* source = dynamic_cast<COCRResultsTextLine*>(&line);
    if (!source) return;

    const unsigned count = source->GetWordCount();
    unsigned staying = 0;
    OCRRectangle stayingBounds;
    for (unsigned i = 0; i < count; ++i) {
        IOCRResultsTextWord* word = source->GetWord(staying);
        LinePtr newLine(CreateEmptyTextLine(source));
        if (auto* target = dynamic_cast<COCRResultsTextLine*>(newLine.get())) {
            newLines.push_back(std::move(newLine));
            source->RemoveWord(staying);
            target->AddWord(word);
        } else {
            ++staying;
            if (word) UnionOCRRectangle(stayingBounds, word->GetBounds());
        }
    }
    if (staying < count) source->SetBounds(stayingBounds);
}

// Replaces a range of lines by their words, and returns where the range ends afterwards.
size_t COCRResultsTextRegion::BreakUpLines(size_t first, size_t end) {
    OwnedList<IOCRResultsTextLine> band;
    for (size_t i = first; i < end; ++i) MoveWordsToNewLines(*m_lines[i], band);
    if (band.empty()) return end;

    for (size_t i = first; i < end; ++i)
        if (m_lines[i]->GetWordCount() > 0) band.push_back(std::move(m_lines[i]));
    SortLines(band, &OCRRectangle::left);
    const auto position = m_lines.erase(m_lines.begin() + first, m_lines.begin() + end);
    m_lines.insert(position, std::move_iterator(band.begin()), std::move_iterator(band.end()));
    return first + band.size();
}

}  // namespace OrvandOCR
