#pragma once

#include <string>

#include "batch_run_fixture.h"

namespace reelnest::batch::test_support {

inline constexpr const char* TEST_SEED = "REELNEST_TEST_RANDOM_SEED=7";

// The variables that send a program of either build to the fixture's fake servers, with the
// random poster choices fixed.
std::string server_environment(BatchRunFixture& f);

// Builds `links` (quoted for the shell) with the Linux reelnest-cli into the fixture's target
// folder, its output in linux.txt of the fixture's folder. The Linux program finds its resources
// in the folder it runs in, and its fonts through fontconfig; the Windows one has both in its own
// folder, which gives the Linux one its resources. Answers the exit status.
int run_linux_cli(BatchRunFixture& f, const std::string& links);

}  // namespace reelnest::batch::test_support
