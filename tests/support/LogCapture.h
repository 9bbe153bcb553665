#pragma once

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/Opal.h"
#include "platform/Process.h"
#include "platform/SharedMemory.h"
#include "platform/Text.h"
#include "tracing/CTracerSharedBlock.h"

namespace support {

// Sends the process's log to a temporary file while it lives. It works through the shared settings block, as a tool
// outside the process would, so it also hears the shared library and the plug-ins.
class LogCapture {
public:
    LogCapture() {
        namespace pal = orvand::pal;
        const auto silent = [](std::span<std::byte>) {};
        if (!m_memory.Open(CTracerSharedBlock::NameFor(pal::CurrentProcessId()), sizeof(CTracerSharedBlock), silent) ||
            !pal::OrvandTempFileManager(nullptr).MakeTempFile(m_path.size(), m_path.data(), L"log", L"txt"))
            throw std::runtime_error("The log can't be captured");

        m_previous = Block();
        Block() = {.level = 4, .output = CTracerSharedBlock::kLogFile};
        pal::EncodeUtf16(m_path.data(), Block().logPath);
    }

    ~LogCapture() {
        Block() = m_previous;
        opal_File_Delete(m_path.data());
    }

    // Everything that has been logged so far, in UTF-8, with a line break before each line.
    std::string Text() const {
        std::ifstream file(orvand::pal::ToUtf8(m_path.data()), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The live settings.
    CTracerSharedBlock& Block() { return *static_cast<CTracerSharedBlock*>(m_memory.Data()); }

private:
    orvand::pal::SharedMemory m_memory;
    std::array<wchar_t, 260> m_path{};
    CTracerSharedBlock m_previous;
};

}  // namespace support
