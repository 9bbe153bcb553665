#pragma once

#include <string>

#include "platform/Export.h"

// What the test program offers the test plug-ins.

enum class FactoryOrder { MakeEngine, ReturnNull, Throw };

ORVAND_API FactoryOrder OrderFor(const char* plugin);
ORVAND_API void NoteEvent(const char* plugin, const std::string& event);
