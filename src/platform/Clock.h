/*
 * A local date and time split into its parts, and the call that reads it.
 */
#pragma once

#include "platform/Export.h"

namespace orvand::pal {

struct LocalTime {
    int year;
    int month;  // from 1
    int day;    // from 1
    int hour;
    int minute;
    int second;
    int millisecond;
};

ORVAND_API LocalTime CurrentLocalTime() noexcept;

}  // namespace orvand::pal
