// Where the benchmarks that run reelnest-cli as a child process find it and the program's
// resource files.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "core/platform/executable.h"

namespace reelnest::bench {

// REELNEST_CLI when it is set (for a comparison with another build), else the reelnest-cli of
// the build this benchmark is part of: bench/<benchmark> and src/cli/reelnest-cli in the same
// build folder.
inline std::filesystem::path cli_program() {
  if (const char* named = std::getenv("REELNEST_CLI")) {
    return named;
  }
  return platform::running_executable_path().parent_path().parent_path() / "src" / "cli" /
         "reelnest-cli";
}

// The program's resource files (logo, poster font) as an installation has them, from the
// source tree this benchmark was compiled from.
inline std::filesystem::path source_resources() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
}

}  // namespace reelnest::bench
