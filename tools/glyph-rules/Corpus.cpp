/*
 * Loads the fonts and words for one use, then serves them by page kind. The constructor fills both
 * stores, and FontsFor and Compose only read them afterwards. Fonts are divided between the uses
 * by a field in their list, paragraphs by their position in the text file.
 */
#include "Corpus.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rules {
namespace {

// Blank lines and those starting with # are dropped, so they do not count when paragraphs are
// numbered.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// Two separators in a row yield an empty piece, while one at the very end yields none.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::istringstream stream{std::string(text)};
    std::vector<std::string> pieces;
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

std::u32string FromUtf8(std::string_view text) {
    std::u32string characters;
    for (const unsigned char byte : text) {
        // The leading one bits tell the bytes apart: none for ASCII, one for a continuation, more
        // for the start of a sequence. For é, C3 leaves 3, and A9 then makes 3 * 64 + 0x29 = 0xE9.
        // The input must be valid UTF-8.
        const int leadingOnes = std::countl_one(byte);
        if (leadingOnes == 1 && !characters.empty())
            characters.back() = characters.back() << 6 | (byte & 0x3f);
        else
            characters.push_back(byte & (0x7f >> leadingOnes));
    }
    return characters;
}

// Every third paragraph is kept for checking.
std::vector<std::u32string> ReadWords(const std::filesystem::path& path, Use use) {
    constexpr size_t kLongestWord = 24;
    constexpr size_t kPhrase = 4;

    std::vector<std::u32string> words;
    const std::vector<std::string> paragraphs = LinesOf(path);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // Paragraphs 2, 5, 8 and so on, counted from 0, go to checking. Inserting one in the
        // middle of a file therefore moves later ones between the uses.
        if ((i % 3 == 2) != (use == Use::Check)) continue;
        for (const std::string& piece : Split(paragraphs[i], ' ')) {
            const std::u32string word = FromUtf8(piece);
            // A run of 26 characters becomes six phrases of 4 and one of 2. An empty piece gives
            // length 0, but the loop below then never starts.
            const size_t length = word.size() > kLongestWord ? kPhrase : word.size();
            for (size_t start = 0; start < word.size(); start += length) words.push_back(word.substr(start, length));
        }
    }
    return words;
}

std::u32string InCapitals(std::u32string word) {
    for (char32_t& c : word) {
        // Both ranges lie 32 above their capitals. ß and ÿ fall outside and stay as they are.
        if ((c >= U'a' && c <= U'z') || (c >= U'à' && c <= U'ý')) c -= U'a' - U'A';
    }
    return word;
}

std::u32string RandomNumber(Random& random) {
    std::u32string number(1 + random.Below(6), U'0');
    for (char32_t& digit : number) digit += static_cast<char32_t>(random.Below(10));
    // The point goes before the last two digits, as in 12.34; the size test ensures a digit in
    // front of it.
    if (number.size() > 2 && random.Chance(0.4)) number.insert(number.size() - 2, 1, U'.');
    return number;
}

}  // namespace

// m_use must be set before ReadFonts runs, as it selects the fonts by it.
Corpus::Corpus(const std::filesystem::path& folder, Use use) : m_use(use) {
    ReadFonts(folder / "fonts.txt");
    for (const PageKind& kind : kPageKinds)
        m_words[kind.text] = ReadWords(folder / "text" / (std::string(kind.text) + ".txt"), use);
}

void Corpus::ReadFonts(const std::filesystem::path& list) {
    for (const std::string& line : LinesOf(list)) {
        std::istringstream fields(line);
        std::string use, tags, name;
        fields >> use >> tags >> std::ws;
        // The name may contain spaces and ends at #, after which the face number follows. Without
        // a # the read of the face fails and it stays 0.
        std::getline(fields, name, '#');
        FontFile file{std::filesystem::path("/usr/share/fonts") / name};
        fields >> file.face;

        // Skipping comes before the test for existence, so a font of the other use may be absent.
        if ((use == "check") != (m_use == Use::Check)) continue;
        if (!exists(file.path)) throw std::runtime_error(file.path.string() + " is missing: see packages.txt");
        m_fonts.push_back({Split(tags, ','), file});
    }
}

std::vector<FontFile> Corpus::FontsFor(const PageKind& kind) const {
    const std::vector<std::string> wanted = Split(kind.fontTags, ',');
    std::vector<FontFile> files;
    for (const TaggedFont& font : m_fonts) {
        // One tag in common is enough, so "serif,sans,mono" gathers the fonts of all three.
        if (std::ranges::find_first_of(font.tags, wanted) != font.tags.end()) files.push_back(font.file);
    }
    return files;
}

std::vector<std::u32string> Corpus::Compose(const PageKind& kind, size_t characters, Random& random) const {
    // Each specimen adds 1.5% to the chance per word, so three give 0.045. For checking it is 0,
    // which leaves the text as it was read.
    const double specimenChance = m_use == Use::Derive ? 0.015 * static_cast<double>(kind.specimens.size()) : 0;
    std::vector<std::u32string> words;
    // Stops once the total is reached, so the last word may overshoot it; spaces are not counted.
    for (size_t count = 0; count < characters; count += words.back().size()) {
        const std::u32string& word = random.Pick(m_words.at(kind.text));
        if (random.Chance(specimenChance))
            words.emplace_back(1, random.Pick(kind.specimens));
        else if (kind.wording == Wording::Digits)
            words.push_back(RandomNumber(random));
        else
            words.push_back(kind.wording == Wording::Capitals ? InCapitals(word) : word);
    }
    return words;
}

}  // namespace rules
