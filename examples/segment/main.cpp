// An example host: reads a scanned page, has the library take it apart, and writes the parts out. The calls into the
// library are in Passes.cpp.

#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>

#include "Options.h"
#include "Output.h"
#include "Passes.h"

namespace {

CxImage LoadPage(const Options& options) {
    CxImage image(orvand::pal::ToUCS2(options.page.c_str()).c_str(), CXIMAGE_FORMAT_UNKNOWN);
    if (!image.IsValid())
        throw std::runtime_error("cannot read " + options.page.string() + ": " + image.GetLastError());
    if (options.dpi) {
        image.SetXDPI(*options.dpi);
        image.SetYDPI(*options.dpi);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::optional<Options> options = ParseOptions(argc, argv);
        if (!options) return 0;
        CxImage image = LoadPage(*options);
        Page page = RunPass(image, *options);
        WriteOutput(page, options->outDir, !options->noImages);
        PrintSummary(page, options->outDir);
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "orvand-segment: " << error.what() << " (see --help)\n";
        return 2;
    } catch (const std::bad_alloc&) {
        std::cerr << "orvand-segment: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "orvand-segment: " << error.what() << '\n';
        return 1;
    }
}
