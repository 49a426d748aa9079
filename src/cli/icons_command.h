#pragma once

#include <iosfwd>

#include "cli_options.h"

namespace reelnest::cli {

// "reelnest-cli icons DIR...": sets the folder icons of the libraries again; prints how many
// folders were done and each one that failed. Answers the exit status. Throws UsageError when a
// DIR is no folder, before any icon is touched.
int run_icons(const CliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace reelnest::cli
