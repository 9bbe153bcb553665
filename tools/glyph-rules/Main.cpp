/*
 * Turns the command line into one of three jobs: deriving the rule table, measuring the built-in
 * one, or writing test pages. main opens the session and hands Run the arguments without the
 * program's name; what Run returns is the exit code, 2 for wrong usage and 1 for a failed check. A
 * std::exception from a job is caught in main, printed, and also gives 1.
 */
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "Check.h"
#include "Table.h"
#include "core/CGMSession.h"

namespace {

using namespace rules;

constexpr const char* kUsage =
    "Usage: glyph-rules derive DATA TABLE.cpp   derives the rule table\n"
    "       glyph-rules check DATA [PART]       measures the table that the library was built with\n"
    "       glyph-rules pages DATA FOLDER       writes the pages of the tests\n"
    "DATA is the folder with fonts.txt, pictures.txt and text/.\n";

void Derive(const Corpus& corpus, const std::filesystem::path& path) {
    std::puts("Printing and scanning the samples");
    const SampleSet samples = CollectSamples(corpus);
    // The ledger keeps a reference to the samples, so they must outlive it.
    Ledger ledger(samples);
    std::ostringstream source;  // so that a failure leaves the old table whole
    WriteTable(Arrange(SelectRules(ledger)), ledger, source);
    if (!(std::ofstream(path) << source.str() << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

int Run(const std::vector<std::string_view>& arguments) {
    // The count is compared first, so an empty argument list never reaches arguments[0].
    const auto is = [&](std::string_view command, size_t count) {
        return arguments.size() == count && arguments[0] == command;
    };
    if (is("check", 2) || is("check", 3)) {
        const std::filesystem::path data(arguments[1]);
        const std::string_view only = arguments.size() == 3 ? arguments[2] : std::string_view{};
        return CheckTable(Corpus(data, Use::Check), data / "pictures.txt", only) ? 0 : 1;
    }
    if (is("derive", 3)) {
        Derive(Corpus(arguments[1], Use::Derive), arguments[2]);
    } else if (is("pages", 3)) {
        WriteTestPages(Corpus(arguments[1], Use::Check), arguments[2]);
    } else {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, so that progress shows at once even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    try {
        const CGMSessionReference session(L"glyph-rules");
        return Run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glyph-rules: %s\n", error.what());
        return 1;
    }
}
