#pragma once

// The services of the operating system that the framework's modules share: time, memory, paths, files and modules.
//
// A function that fills a buffer takes its capacity in characters, terminator included, and the buffer may be one of
// its inputs. It never cuts a path short: when the result doesn't fit, it leaves the buffer empty and returns false.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Export.h"

extern "C" {

// The current tick of a steady clock. Given both arguments, it also writes the time that has passed since a tick.
ORVAND_API uint64_t opal_GetHiResTickCount(const uint64_t* earlierTick, double* elapsedMs) noexcept;

// In megabytes.
ORVAND_API double opal_Memory_WorkingSet() noexcept;
ORVAND_API double opal_Memory_PeakWorkingSet() noexcept;
ORVAND_API double opal_Memory_PhysicalAvailable() noexcept;

// True for a 32-bit process on a 64-bit system, and only then is the free address space written.
ORVAND_API bool opal_IsOSx64RunningLargeAddressAware32BitProcess(double* freeVirtualGB) noexcept;

// The ranges may overlap.
ORVAND_API void opal_MoveMemory(void* destination, const void* source, size_t count) noexcept;

// "/scans/page.1.png" has the directory "/scans", the name "page.1" and the extension ".png".
ORVAND_API bool opal_Path_GetDirectoryName(const wchar_t* path, size_t capacity, wchar_t* output) noexcept;
ORVAND_API bool opal_Path_GetFileNameWithoutExtension(const wchar_t* path, size_t capacity, wchar_t* output) noexcept;
ORVAND_API bool opal_Path_GetExtension(const wchar_t* path, size_t capacity, wchar_t* output) noexcept;
// The extension may come with or without its dot; an empty one removes the old.
ORVAND_API bool opal_Path_ChangeExtension(const wchar_t* path, const wchar_t* extension, size_t capacity,
                                          wchar_t* output) noexcept;
ORVAND_API bool opal_Path_Combine(const wchar_t* directory, const wchar_t* name, size_t capacity,
                                  wchar_t* output) noexcept;

ORVAND_API bool opal_File_Exists(const wchar_t* path) noexcept;
ORVAND_API bool opal_File_Delete(const wchar_t* path) noexcept;

// The absolute path of the directory in which the framework's libraries lie.
ORVAND_API bool opal_Directory_GetSupportDirectory(wchar_t* buffer, size_t capacity) noexcept;
// The user's setting "IRISBinaryDirectory" (see Settings.h); false when there is none.
ORVAND_API bool opal_Directory_GetIRISBinaryDirectory(wchar_t* buffer, size_t capacity) noexcept;

// Loads a module by its bare file name from one directory and from nowhere else; null when it can't. The directory
// must be absolute, so that the working directory never decides what code runs.
ORVAND_API void* opal_LoadLibraryW(const wchar_t* fileName, const wchar_t* directory) noexcept;
// Null when the module doesn't export the name.
ORVAND_API void* opal_FindSymbol(void* module, const char* name) noexcept;
ORVAND_API void opal_FreeLibrary(void* module) noexcept;

}  // extern "C"

namespace orvand::pal {

// Code page 0, the system's own, is UTF-8 here, and there is no other. Null gives an empty string.
ORVAND_API std::wstring ToUCS2(const char* text, unsigned codePage = 0);

// Makes temporary files that no other user can read or put in place beforehand. They outlive the manager: deleting
// them is up to the caller.
class ORVAND_API OrvandTempFileManager {
public:
    // Null stands for $TMPDIR, or /tmp without it.
    explicit OrvandTempFileManager(const wchar_t* directory);

    // Creates a new, empty file and writes its absolute path. The extension is part of the name that is reserved, so
    // pass it here instead of changing it afterwards. No file is left when the result is false.
    bool MakeTempFile(size_t capacity, wchar_t* output, const wchar_t* prefix, const wchar_t* extension) const noexcept;

private:
    std::string m_directory;
};

}  // namespace orvand::pal
