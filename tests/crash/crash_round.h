#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "crash_figures.h"
#include "kill_snapshot.h"
#include "round_checks.h"

namespace reelnest::crash {

// How reelnest-cli is run on the batch.
struct BatchSetup {
  std::filesystem::path program;
  std::filesystem::path work_dir;  // the current folder of the runs, with the resources
  std::string base_url;            // the fake servers
  std::string download_url;
  std::vector<BatchTitle> titles;
  std::vector<std::string> links;
};

// What an uncut run of the batch makes and how long it takes.
struct UncutRun {
  std::map<std::string, ReferenceFolder> folders;  // by IMDb code
  std::chrono::milliseconds duration{0};
  int events = 0;  // the file-system events TreeWatch counts in its destination
};

// Runs the batch once to its end in `dir`. Throws std::runtime_error when that run fails or
// leaves any title incomplete: no round can be judged against it then.
UncutRun measure_uncut_run(const BatchSetup& setup, const std::filesystem::path& dir);

// When a round's first run is killed: at the `event`-th file-system event and `delay` after it,
// or `delay` after its start.
struct CutPlan {
  bool aimed = false;
  int event = 0;
  std::chrono::microseconds delay{0};
};

// The plan of round `round` of `seed`: reproducible from the two alone.
CutPlan plan_cut(std::uint64_t seed, int round, const UncutRun& uncut);

// One round in the fresh folder `dir`: the batch started and killed as `plan` says, every file
// under its destination back-dated past the sweep age, the batch run again with --no to its end,
// and the checks.
RoundRecord run_round(const BatchSetup& setup, const UncutRun& uncut, const CutPlan& plan,
                      int round, const std::filesystem::path& dir);

}  // namespace reelnest::crash
