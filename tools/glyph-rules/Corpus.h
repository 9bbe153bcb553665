#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Random.h"
#include "core/OSDResults.h"

namespace rules {

// Fonts and paragraphs serve either to derive rules or to check them, never both.
enum class Use { Derive, Check };

enum class Wording { Prose, Capitals, Digits };

// What the connected shapes of a script are.
enum class Shapes { Letters, JoinedWords, PartsOfSquares };

// A kind of text page.
struct PageKind {
    std::string_view name;
    std::string_view text;  // the file in text/
    std::string_view fontTags;
    double importance;  // its weight among the kinds, and its share of the pages
    uint32_t script = 0;
    Shapes shapes = Shapes::Letters;
    Wording wording = Wording::Prose;
    std::u32string_view specimens;  // characters that need rules and are too rare in the text
};

inline constexpr std::string_view kUprightLatin = "serif,sans,mono";

inline constexpr auto kPageKinds = std::to_array<PageKind>({
    {"latin-serif", "latin", "serif", 4.0, 0, Shapes::Letters, Wording::Prose, U"∞"},
    {"latin-sans", "latin", "sans", 2.0, 0, Shapes::Letters, Wording::Prose, U"∞"},
    {"latin-mono", "latin", "mono", 0.8},
    {"latin-italic", "latin", "italic", 0.9},
    {"latin-capitals", "latin", kUprightLatin, 1.0, 0, Shapes::Letters, Wording::Capitals},
    {"latin-digits", "latin", kUprightLatin, 0.6, 0, Shapes::Letters, Wording::Digits},
    {"blackletter", "latin", "blackletter", 0.15},
    {"cyrillic", "cyrillic", "cyrillic", 1.0},
    {"greek", "greek", "greek", 1.0, kScriptGreek, Shapes::Letters, Wording::Prose, U"Δβδ"},
    {"hebrew", "hebrew", "hebrew", 1.0, kScriptHebrew, Shapes::Letters, Wording::Prose, U"ספ"},
    {"arabic", "arabic", "arabic", 1.8, kScriptArabic, Shapes::JoinedWords, Wording::Prose, U"حصطقبګ"},
    {"japanese", "japanese", "japanese", 1.0, kScriptJapanese, Shapes::PartsOfSquares, Wording::Prose,
     U"すれ定者事日月業人用要"},
    {"korean", "korean", "korean", 1.0, kScriptKorean, Shapes::PartsOfSquares, Wording::Prose, U"구그대도되로어여요지"},
    {"simplified", "simplified", "simplified", 1.0, kScriptSimplifiedChinese, Shapes::PartsOfSquares, Wording::Prose,
     U"不与个也了于子自面中大有人用要"},
    {"traditional", "traditional", "traditional", 1.0, kScriptTraditionalChinese, Shapes::PartsOfSquares,
     Wording::Prose, U"之動及年本生與事日月業中大有人用要"},
    {"devanagari", "devanagari", "devanagari", 0.15, 0, Shapes::JoinedWords},
    {"bengali", "bengali", "bengali", 0.08, 0, Shapes::JoinedWords},
    {"tamil", "tamil", "tamil", 0.08},
    {"thai", "thai", "thai", 0.12},
    {"armenian", "armenian", "armenian", 0.08},
    {"georgian", "georgian", "georgian", 0.08},
});

// Early printed books: set in old types with the long s, and scanned at low resolutions on dark paper.
inline constexpr PageKind kOldPrint{"old-print", "latin", "oldprint", 0};

struct FontFile {
    std::filesystem::path path;
    int face = 0;
};

// The fonts of fonts.txt and the words of text/ that serve one use. Whatever is missing throws std::runtime_error.
class Corpus {
public:
    Corpus(const std::filesystem::path& folder, Use use);

    std::vector<FontFile> FontsFor(const PageKind& kind) const;
    // Random words of about this many characters in all. Scripts without spaces are cut into short phrases.
    std::vector<std::u32string> Compose(const PageKind& kind, size_t characters, Random& random) const;

private:
    struct TaggedFont {
        std::vector<std::string> tags;
        FontFile file;
    };

    void ReadFonts(const std::filesystem::path& list);

    Use m_use;
    std::vector<TaggedFont> m_fonts;
    std::map<std::string_view, std::vector<std::u32string>> m_words;  // by text
};

}  // namespace rules
