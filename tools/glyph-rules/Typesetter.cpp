/*
 * Turns a list of words into an inked page and records where each drawn character landed. Layout
 * comes first and works purely in ems: it shapes word by word, breaks lines and yields glyph
 * places. Printing then maps those places to pixels, applying stretch, slant, tilt and ink gain,
 * so none of these can change a line break. Each glyph is rendered at its final place on the
 * sheet, its ink is added there, and its connected parts are measured before the next glyph
 * replaces them.
 */
#include "Typesetter.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Units.h"
#include "shapes/RunLabeler.h"

namespace rules {
namespace {

// The function is part of the type, so the deleter holds no state; unique_ptr skips it for a null
// handle.
template <auto release>
struct Releaser {
    void operator()(auto* handle) const { release(handle); }
};
template <class Handle, auto release>
using Owned = std::unique_ptr<Handle, Releaser<release>>;

constexpr double kLineSpacingEms = 1.6;
constexpr double kWordSpaceEms = 0.3;

// The range from ß upwards takes in é but not É, which lies below it.
bool IsLowerLetter(char32_t character) { return (character >= U'a' && character <= U'z') || character >= U'ß'; }

// A glyph of the font and its place, in ems from the start of the first line; y grows upwards.
struct Placement {
    unsigned index;
    // Taken from the word after the long s went in, so it may be ſ where the input had s.
    char32_t character;
    double x;
    double y;
};

struct Layout {
    std::vector<Placement> placements;
    int lines = 1;
};

Layout LayOut(std::span<const std::u32string> words, const Setting& setting) {
    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(setting.font.path.c_str()));
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), setting.font.face));
    const Owned<hb_font_t, hb_font_destroy> font(hb_font_create(face.get()));
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    const double unit = 1.0 / hb_face_get_upem(face.get());

    hb_codepoint_t longSGlyph = 0;
    // Without a glyph for ſ the round s stays, since a substituted letter would be dropped below
    // as missing.
    const bool longS = setting.historic && hb_font_get_nominal_glyph(font.get(), U'ſ', &longSGlyph);
    std::vector<hb_feature_t> features(setting.historic ? 2 : 0);
    for (size_t i = 0; i < features.size(); ++i) hb_feature_from_string(i == 0 ? "dlig" : "hlig", -1, &features[i]);

    Layout layout;
    double x = 0;
    for (std::u32string word : words) {
        // Stops before the last letter, which keeps its round s: "less" becomes "leſs". An s
        // before a hyphen or an apostrophe stays round too.
        for (size_t i = 0; longS && i + 1 < word.size(); ++i)
            if (word[i] == U's' && IsLowerLetter(word[i + 1])) word[i] = U'ſ';
        hb_buffer_clear_contents(buffer.get());
        // The index serves as the cluster value, which leads from a shaped glyph back to its
        // character. A ligature keeps the lowest index, hence its first character.
        for (size_t i = 0; i < word.size(); ++i) hb_buffer_add(buffer.get(), word[i], static_cast<unsigned>(i));
        // Clearing the buffer also resets its content type, and adding single characters doesn't
        // set it; guessing script and direction needs it to be Unicode.
        hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(font.get(), buffer.get(), features.data(), static_cast<unsigned>(features.size()));

        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        double width = 0;
        for (unsigned i = 0; i < count; ++i) width += positions[i].x_advance * unit;
        // The whole word moves down: at x = 29 a word 1.5 ems wide would reach 30.5 and so starts
        // a new line of 30.
        if (x + width > setting.lineEms) {
            x = 0;
            ++layout.lines;
        }
        for (unsigned i = 0; i < count; ++i) {
            // Glyph 0 means the font lacks the character; it is skipped without its advance, so no
            // gap remains.
            if (glyphs[i].codepoint == 0) continue;
            layout.placements.push_back({glyphs[i].codepoint, word[glyphs[i].cluster], x + positions[i].x_offset * unit,
                                         positions[i].y_offset * unit - (layout.lines - 1) * kLineSpacingEms});
            x += positions[i].x_advance * unit;
        }
        x += kWordSpaceEms;
    }
    return layout;
}

// Draws the glyphs of one font at one size and tilt.
class Press {
public:
    explicit Press(const Setting& setting)
        : m_setting(setting),
          m_emPx(PointsToPixels(setting.sizePt, setting.dpi)),
          m_cos(std::cos(DegreesToRadians(setting.tiltDegrees))),
          m_sin(std::sin(DegreesToRadians(setting.tiltDegrees))) {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        // The library gets its owner before the check, so that the throw below still releases it.
        const bool started = FT_Init_FreeType(&library) == 0;
        m_library.reset(library);
        if (!started || FT_New_Face(library, setting.font.path.c_str(), setting.font.face, &face) != 0)
            throw std::runtime_error("cannot open " + setting.font.path.string());
        m_face.reset(face);
    }

    SetPage Print(const Layout& layout) {
        const double widthEms = m_setting.lineEms * m_setting.stretch;
        const double heightEms = layout.lines * kLineSpacingEms;
        // The margins grow with the sine of the tilt to make room for the corners that the turn
        // swings outwards.
        const double marginX = 1 + heightEms * std::abs(m_sin);
        const double marginY = 0.5 + widthEms * std::abs(m_sin);
        SetPage page{
            Sheet(Round((widthEms + 2 * marginX) * m_emPx), Round((heightEms + 2 * marginY) * m_emPx), m_setting.dpi)};
        for (const Placement& at : layout.placements) {
            const double x = at.x * m_setting.stretch;
            const double column = (marginX + x * m_cos - at.y * m_sin) * m_emPx;
            // Rows count upwards from the bottom of the sheet. One untilted line gives a page of
            // 2.6 ems with its baseline at 0.5 + 1.6 - 1 = 1.1.
            const double row = (marginY + heightEms - 1 + x * m_sin + at.y * m_cos) * m_emPx;
            if (Render(at.index, column, row)) Stamp(at.character, page);
        }
        return page;
    }

private:
    // Leaves the bitmap in the face's glyph slot, where Stamp must read it before the next load.
    // False means nothing to draw, as for a blank.
    bool Render(unsigned index, double column, double row) {
        if (FT_Load_Glyph(m_face.get(), index, FT_LOAD_NO_SCALE) != 0) return false;
        FT_Outline& outline = m_face->glyph->outline;
        // From font units to 64ths of a pixel: with 50 pixels to an em of 1000 units the scale is
        // 3.2, so 500 units become 1600, or 25 pixels.
        const double scale = 64 * m_emPx / m_face->units_per_EM;
        for (FT_Vector& point : std::span(outline.points, static_cast<size_t>(outline.n_points))) {
            const double y = static_cast<double>(point.y) * scale;
            const double x = static_cast<double>(point.x) * scale * m_setting.stretch + y * m_setting.slant;
            // The page position goes into the outline itself, which keeps its fraction of a pixel
            // and makes the slot's bitmap offsets sheet coordinates.
            point = {std::lround(64 * column + x * m_cos - y * m_sin), std::lround(64 * row + x * m_sin + y * m_cos)};
        }
        // Follows the stretch and slant, so that they don't scale the gain.
        FT_Outline_Embolden(&outline, std::lround(64 * m_emPx * m_setting.inkGainEms));
        return outline.n_points > 0 && FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    }

    void Stamp(char32_t character, SetPage& page) {
        constexpr uint8_t kFaintest = 24;
        const FT_GlyphSlotRec& slot = *m_face->glyph;
        const int width = static_cast<int>(slot.bitmap.width);
        const int rows = static_cast<int>(slot.bitmap.rows);
        const PixelView<float> ink = page.sheet.Ink();

        m_parts.Clear();
        for (int row = 0; row < rows; ++row) {
            // The bitmap is read from its last row because it is stored top down while the sheet
            // counts upwards.
            const uint8_t* coverage = slot.bitmap.buffer + ptrdiff_t{rows - 1 - row} * slot.bitmap.pitch;
            const int y = slot.bitmap_top - rows + row;
            for (int column = 0, runStart = 0; column < width; ++column) {
                const int x = slot.bitmap_left + column;
                // Overlapping glyphs add their ink up to full black. Ink off the sheet is dropped,
                // yet its runs still count towards the boxes.
                if (ink.Contains(x, y)) ink(x, y) = std::min(ink(x, y) + coverage[column] / 255.0f, 1.0f);
                // Coverage of 0, 30, 200, 10 gives one run over columns 1 to 2, both ends
                // included; fainter pixels are inked but not measured.
                if (coverage[column] < kFaintest)
                    runStart = column + 1;
                else if (column + 1 == width || coverage[column + 1] < kFaintest)
                    m_parts.Add(y, slot.bitmap_left + runStart, x);
            }
        }
        page.glyphs.push_back(Describe(character));
    }

    SetGlyph Describe(char32_t character) const {
        constexpr double kBodyPercent = 68;
        SetGlyph glyph{character};
        int pixels = 0;
        // The first pass must finish before the second, which needs the total.
        m_parts.ForEachRegion([&](const auto& part) {
            glyph.box = glyph.box.Union(part.box);
            pixels += part.pixels;
        });
        glyph.body = glyph.box;
        m_parts.ForEachRegion([&](const auto& part) {
            // Above half, so at most one part can qualify: a stem with 85% of the ink excludes its
            // dot, while the two equal bars of "=" leave the body as the whole box.
            if (Percent(part.pixels, pixels) > kBodyPercent) glyph.body = part.box;
        });
        return glyph;
    }

    // Held by reference, so the setting must outlive the press.
    const Setting& m_setting;
    double m_emPx;
    double m_cos;
    double m_sin;
    Owned<FT_LibraryRec_, FT_Done_FreeType> m_library;
    // Declared after the library so that it is destroyed first; closing the library frees its
    // faces as well.
    Owned<FT_FaceRec, FT_Done_Face> m_face;
    shapes::RunLabeler<Connectivity::Eight> m_parts;
};

}  // namespace

SetPage SetWords(std::span<const std::u32string> words, const Setting& setting) {
    // The press is built before the layout is computed, so a font FreeType can't open throws
    // before any shaping.
    return Press(setting).Print(LayOut(words, setting));
}

}  // namespace rules
