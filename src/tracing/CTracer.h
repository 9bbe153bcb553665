#pragma once

// Writes one message of the library to the log, at the level that all of them have. In the format, %s takes a wide
// string, %d and %ld 32 bits, %I64d 64 bits and %#p a pointer.
void Trace(const wchar_t* format, ...) noexcept;
