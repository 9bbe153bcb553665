#pragma once

// Marks what other modules may link to. Every other symbol of the three libraries is hidden.
#define ORVAND_API __attribute__((visibility("default")))
