// Kills reelnest-cli build with SIGKILL at random moments of a batch and checks that the next
// run finishes every title: see harness_usage() for how to run it.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "batch_run_fixture.h"
#include "crash_figures.h"
#include "crash_round.h"
#include "crash_servers.h"
#include "harness_options.h"
#include "support/temp_dir.h"

namespace reelnest::crash {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path cli_program() {
  // A variable that is set but empty counts as unset, so the path compiled in through the macro is
  // used.
  const char* named = std::getenv("REELNEST_CLI");
  return named != nullptr && *named != '\0' ? fs::path(named) : fs::path(REELNEST_CLI);
}

BatchSetup batch_setup(CrashServers& servers, const fs::path& work_dir) {
  BatchSetup setup{cli_program(),          work_dir, servers.base_url(), servers.download_url(),
                   CrashServers::titles(), {}};
  // The links are built from the titles, so both lists keep the same order and length.
  for (const BatchTitle& title : setup.titles) {
    setup.links.push_back(batch::test_support::imdb_link(title.imdb_code));
  }
  return setup;
}

void report_round(const RoundRecord& record, const CutPlan& plan, const HarnessOptions& options) {
  // A round without violations stays silent unless --verbose asks for a line; a violating round is
  // printed either way.
  if (record.violations.empty() && !options.verbose) {
    return;
  }
  std::cout << "round " << record.round << ": "
            << (plan.aimed ? "at event " + std::to_string(plan.event) + " + " : "after ")
            << plan.delay.count() << " us; " << (record.uncut ? "uncut" : record.phase) << "; "
            << record.last_event << '\n';
  for (const Violation& violation : record.violations) {
    std::cout << "  VIOLATION " << violation.kind << ": " << violation.detail << '\n';
  }
  if (!record.violations.empty()) {
    std::cout << "  replay: --seed " << options.seed << " --round " << record.round << '\n';
  }
}

void keep_round(const fs::path& dir, const HarnessOptions& options, int round) {
  if (!options.keep_dir) {
    return;
  }
  // Seed and round are both in the name, as in "seed-7-round-3", so rounds of different harness
  // runs can share one keep folder. Keeping the same round again overwrites files of the same
  // name.
  const fs::path kept = *options.keep_dir / ("seed-" + std::to_string(options.seed) + "-round-" +
                                             std::to_string(round));
  fs::create_directories(kept);
  fs::copy(dir, kept, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::cout << "  kept in " << kept << '\n';
}

// Decides before each round whether to start it. A replay runs exactly one round and ignores both
// limits. Otherwise a limit of 0 does not bind: with 5 rounds and no duration, `done` values 0 to
// 4 go ahead and 5 stops. Time is checked between rounds, so a round begun just before the limit
// still runs to its end.
bool more_rounds(const HarnessOptions& options, int done, Clock::time_point started) {
  if (options.only_round) {
    return done == 0;
  }
  const bool rounds_left = options.rounds == 0 || done < options.rounds;
  const bool time_left = options.duration.count() == 0 || Clock::now() - started < options.duration;
  return rounds_left && time_left;
}

int run_harness(const HarnessOptions& options) {
  // The clock starts before the uncut run, so that run's time counts towards the duration limit.
  const auto started = Clock::now();
  CrashServers servers;
  const test::TempDir work;
  // The runs use the work folder as their current folder, so the resources have to be there before
  // the first one starts.
  fs::copy(REELNEST_SOURCE_RESOURCES, work.path(), fs::copy_options::recursive);
  const BatchSetup setup = batch_setup(servers, work.path());
  // This has to come before the rounds: plan_cut() draws from its duration and event count, and
  // run_round() checks against its folders. If it throws, no round is run.
  const UncutRun uncut = measure_uncut_run(setup, work.path() / "uncut");
  std::cout << "uncut run: " << uncut.duration.count() << " ms, " << uncut.events
            << " file-system events; seed " << options.seed << std::endl;

  CrashFigures figures;
  for (int done = 0; more_rounds(options, done, started); ++done) {
    // Rounds are numbered from 1, and a replay passes the requested number on, so that it draws
    // from the same random sequence as that round did.
    const int round = options.only_round.value_or(done + 1);
    const fs::path dir = work.path() / ("round-" + std::to_string(round));
    const CutPlan plan = plan_cut(options.seed, round, uncut);
    const RoundRecord record = run_round(setup, uncut, plan, round, dir);
    report_round(record, plan, options);
    if (!record.violations.empty()) {
      // The copy has to be made here, because the round's folder is deleted at the end of the
      // pass.
      keep_round(dir, options, round);
    }
    figures.add(record);
    // Removing each round's folder keeps disk use from growing with the number of rounds.
    fs::remove_all(dir);
  }
  figures.print(std::cout, options.seed);
  return figures.violation_count() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace reelnest::crash

// Exits with 2 for bad arguments, after printing the usage, and with EXIT_FAILURE both for
// violations and for an exception from the run; in the second case the message goes to the error
// stream.
int main(int argc, char** argv) {
  using namespace reelnest::crash;
  HarnessOptions options;
  try {
    options = parse_harness_options(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n\n" << harness_usage();
    return 2;
  }
  try {
    return run_harness(options);
  } catch (const std::exception& error) {
    std::cerr << "reelnest_crash_harness: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
