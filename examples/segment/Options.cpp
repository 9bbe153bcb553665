/*
 * Turns the command line into an Options value. Options are bound to the fields of one local
 * struct, which CLI11 fills while it parses, so a field that isn't named keeps its default. Words
 * such as gray go through AddChoice, which maps them to enum values. A call ends in one of three
 * ways: with the filled options, with nothing once help has been printed, or with a UsageError.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

namespace {

template <class Value>
void AddChoice(CLI::App& app, const std::string& name, Value& value, const std::map<std::string, Value>& choices,
               const std::string& description) {
    // The value is held by reference, as it is set only later, during parse. The choices are
    // copied, because the map passed in is a temporary that is gone by then. The membership check
    // runs before this, so the lookup finds its word.
    const auto store = [&value, choices](const std::string& choice) { value = choices.at(choice); };
    app.add_option_function<std::string>(name, store, description)->check(CLI::IsMember(choices));
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    CLI::App app("Cuts a scanned page into text, pictures and line art, and reads the text.", "orvand-segment");
    app.add_option("PAGE", options.page, "A PNG or JPEG file")->required();
    app.add_option("OUTDIR", options.outDir, "The folder for page.json and the images")->required();
    AddChoice(app, "--pass", options.pass,
              {{"ocr", Pass::Ocr}, {"segment", Pass::Segment}, {"compress", Pass::Compress}, {"angles", Pass::Angles}},
              "What to do with the page (default: ocr)");
    AddChoice(app, "--type", options.type,
              {{"color", CXIMAGEPLUS_TYPE_COLORORBETTER},
               {"gray", CXIMAGEPLUS_TYPE_GRAYORBETTER},
               {"realgray", CXIMAGEPLUS_TYPE_REALGRAYORBETTER},
               {"mono", CXIMAGEPLUS_TYPE_MONO},
               {"fakemono", CXIMAGEPLUS_TYPE_FAKEMONO},
               {"lossless", CXIMAGEPLUS_TYPE_LOSSLESS}},
              "How much colour to keep (default: color)");
    app.add_flag("--merge-text", options.mergeText, "Put all text into one region");
    app.add_flag("--searchable", options.searchable, "Look for the text only");
    app.add_flag("--keep-angles", options.keepAngles, "Clear the auto-rotate flag");
    app.add_option("--lang", options.language, "The language to read, such as de or pt-br (default: en)");
    app.add_option("--dpi", options.dpi, "Use this resolution, not the file's")->check(CLI::Range(1, 100'000));
    app.add_flag("--no-images", options.noImages, "Write only page.json and page.txt");

    try {
        // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
        // would end as a UsageError.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    return options;
}
