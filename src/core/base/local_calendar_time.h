#pragma once

#include <ctime>

// The one call whose name differs between the C libraries of Windows and POSIX: the file for
// the system being built is chosen by its suffix.
namespace reelnest::base {

// Broken-down local time of a calendar time, in the user's time zone.
std::tm local_calendar_time(std::time_t time);

}  // namespace reelnest::base
