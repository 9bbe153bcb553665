/*
 * Exports a C function that returns 42 under an unmangled name.
 */
#include "platform/Export.h"

extern "C" ORVAND_API int Answer() { return 42; }
