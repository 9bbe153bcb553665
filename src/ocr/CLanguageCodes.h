#pragma once

#include <array>
#include <string_view>

// The English names of the language codes that engines report. The table is filled and ordered by the compiler, so it
// can be read at any moment of the library's loading and unloading.
class CLanguageCodes {
public:
    // Null for a code that the table lacks. Case matters.
    static const wchar_t* Find(std::string_view code);

private:
    struct Row {
        std::string_view code;
        const wchar_t* name;
    };
    using Table = std::array<Row, 128>;

    static constexpr Table FillTable();
};
