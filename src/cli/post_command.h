#pragma once

#include <iosfwd>

#include "cli_options.h"

namespace reelnest::cli {

// "reelnest-cli post [--repost] FOLDER..." and "post --pending": posts titles already built, or
// the posts kept pending, to the channel. The bot and the channel are checked first. Each
// refused folder and each post is reported; answers the exit status (0 when every title was
// posted or the channel had it, 1 otherwise, 130 after Ctrl+C).
int run_post(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace reelnest::cli
