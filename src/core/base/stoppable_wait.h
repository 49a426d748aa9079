#pragma once

#include <chrono>
#include <stop_token>

// Long operations take a std::stop_token from whoever started them (the user interface carries
// the one of the job it serves); they look at it between steps and wait through it.
namespace reelnest::base {

// Sleeps for `duration`, or less when a stop is asked for meanwhile. True when it was.
bool sleep_unless_stopped(const std::stop_token& stop, std::chrono::duration<double> duration);

}  // namespace reelnest::base
