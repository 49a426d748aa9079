/*
 * Runs the batch as a child process, kills it at a planned moment and lets a second run finish the
 * work. measure_uncut_run() comes first and gives the duration, the event count and the reference
 * folders. plan_cut() turns these into a random moment, which run_round() carries out through
 * cut_as_planned(). Both runs of a round share one destination and one appdata folder, so the
 * second meets exactly what the kill left. The state at the kill is recorded between the two runs,
 * because the second one changes it.
 */
#include "crash_round.h"

#include <stdexcept>
#include <thread>

#include "core/store/atomic_file.h"
#include "destination_tree.h"
#include "stored_index.h"
#include "support/child_process.h"
#include "support/cli_environment.h"
#include "tree_watch.h"

namespace reelnest::crash {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The longest single wait, so that loops look again at least this often whether the child has
// ended or the planned moment has come.
constexpr milliseconds WATCH_SLICE{5};
// Past the sweep age of leftovers.
constexpr std::chrono::minutes BACKDATE_AGE = store::STALE_TEMPORARY_AGE + std::chrono::minutes(1);
// The longest a finishing run may take, as a multiple of an uncut run, and at least.
constexpr int FINISH_LIMIT_FACTOR = 10;
// A floor for short batches: an uncut run of 2000 ms would give 20000 ms, so 60000 ms applies; one
// of 9000 ms gives 90000 ms.
constexpr milliseconds FINISH_LIMIT_LEAST{60000};
// A kill is planned within the uncut run's duration and this share beyond it.
constexpr double CUT_SPREAD = 1.05;
constexpr milliseconds MOST_DELAY_AFTER_EVENT{2};
constexpr int AIMED_PERCENT = 40;

// The folders of one run of the batch.
struct RunFolders {
  fs::path destination;
  fs::path appdata;
  fs::path out;
  fs::path err;
};

// Only the two output files depend on the run's name. Calling this again with another name for the
// same `dir` gives the same destination and appdata, and folders that already exist are left as
// they are.
RunFolders folders_in(const fs::path& dir, const std::string& run) {
  RunFolders folders{dir / "films", dir / "appdata", dir / (run + ".out"), dir / (run + ".err")};
  fs::create_directories(folders.destination);
  fs::create_directories(folders.appdata);
  return folders;
}

// The first argument is the program's own name, as argv[0] expects, and the links follow the
// options.
test::ChildProcess start_batch(const BatchSetup& setup, const RunFolders& folders) {
  std::vector<std::string> arguments = {
      "reelnest-cli", "build",      "--dest",          folders.destination.string(),
      "--no",         "--download", setup.download_url};
  arguments.insert(arguments.end(), setup.links.begin(), setup.links.end());
  return test::ChildProcess(setup.program, std::move(arguments),
                            test::cli_environment(setup.base_url, folders.appdata),
                            {setup.work_dir, folders.out, folders.err});
}

// A missing file reads as empty text, and the error_code overload keeps the existence test from
// throwing.
std::string text_of(const fs::path& file) {
  std::error_code missing;
  return fs::exists(file, missing) ? store::read_whole_file(file) : std::string();
}

milliseconds finish_limit(const UncutRun& uncut) {
  return std::max(FINISH_LIMIT_LEAST, uncut.duration * FINISH_LIMIT_FACTOR);
}

// Busy-waits on purpose: a sleep can overshoot by more than the few microseconds a plan may ask
// for.
void spin_for(std::chrono::microseconds delay) {
  const auto until = Clock::now() + delay;
  while (Clock::now() < until) {
  }
}

// Lets the child run until the plan's moment, watching its destination; answers whether it was
// still running when it was killed.
bool cut_as_planned(test::ChildProcess& child, TreeWatch& watch, const CutPlan& plan,
                    const UncutRun& uncut) {
  const auto started = Clock::now();
  const auto timed_at = started + plan.delay;
  const auto latest = started + finish_limit(uncut);
  while (!child.ended()) {
    const auto now = Clock::now();
    // An aimed plan waits for its event count, a timed one for its delay. This run may produce
    // fewer events than the uncut run did, so an aimed plan also fires at `latest` instead of
    // waiting for an event that never comes.
    if (plan.aimed ? watch.count() >= plan.event || now >= latest : now >= timed_at) {
      if (plan.aimed) {
        spin_for(plan.delay);
      }
      return child.kill_now();
    }
    const auto left = std::chrono::duration_cast<milliseconds>(timed_at - now);
    // With 200 ms left this waits 5 ms, with 3 ms left it waits 3. A rest below one millisecond is
    // cut to 0, so the loop polls until the moment comes.
    watch.wait(plan.aimed ? WATCH_SLICE : std::clamp(left, milliseconds(0), WATCH_SLICE));
  }
  return false;
}

}  // namespace

UncutRun measure_uncut_run(const BatchSetup& setup, const fs::path& dir) {
  const RunFolders folders = folders_in(dir, "uncut");
  // The watch has to exist before the child starts, or the first events would be missing from the
  // count.
  TreeWatch watch(folders.destination);
  const auto started = Clock::now();
  test::ChildProcess child = start_batch(setup, folders);
  while (!child.ended()) {
    watch.wait(WATCH_SLICE);
  }
  UncutRun uncut;
  uncut.duration = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
  // One last turn for the watch after the child has ended, before its count is read.
  watch.wait(milliseconds(0));
  uncut.events = watch.count();
  const std::string failure = "the uncut run of the batch failed (status " +
                              std::to_string(child.status().value_or(-1)) + "):\n" +
                              text_of(folders.err);
  // An empty status also compares unequal to 0, so a child without an exit code counts as failed.
  if (child.status() != 0) {
    throw std::runtime_error(failure);
  }
  for (const TitleFolder& folder : title_folders_in(folders.destination)) {
    // A title is complete only if its marker exists and lists no failed step.
    if (!folder.completion || !folder.completion->empty()) {
      throw std::runtime_error(failure + "\n" + folder.path.string() + " is incomplete");
    }
    uncut.folders[folder.imdb_code] = {folder.path.filename().string(),
                                       relative_names(folder.path)};
  }
  // The map is keyed by code, so two folders of one title count once and cannot stand in for a
  // title that is missing.
  if (uncut.folders.size() != setup.titles.size()) {
    throw std::runtime_error(failure + "\n" + std::to_string(uncut.folders.size()) +
                             " title folders were made");
  }
  return uncut;
}

CutPlan plan_cut(std::uint64_t seed, int round, const UncutRun& uncut) {
  // seed_seq keeps 32 bits of each element, so the 64-bit seed is passed as two halves. The round
  // number gives each round its own sequence. The order of the draws below matters too: changing
  // it changes the plans that a given seed yields.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(round)};
  std::mt19937_64 random(sequence);
  CutPlan plan;
  plan.aimed =
      uncut.events > 0 && std::uniform_int_distribution<int>(1, 100)(random) <= AIMED_PERCENT;
  if (plan.aimed) {
    // Needs at least one event, since a range from 1 to 0 is not allowed; `aimed` is true only
    // when there are events.
    plan.event = std::uniform_int_distribution<int>(1, uncut.events)(random);
    plan.delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
        0, std::chrono::microseconds(MOST_DELAY_AFTER_EVENT).count())(random));
  } else {
    // For an uncut run of 2000 ms the delay lies between 0 and 2,100,000 us, so a few timed rounds
    // may end before their kill.
    const auto spread = std::chrono::microseconds(uncut.duration).count();
    plan.delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
        0, static_cast<long>(static_cast<double>(spread) * CUT_SPREAD))(random));
  }
  return plan;
}

RoundRecord run_round(const BatchSetup& setup, const UncutRun& uncut, const CutPlan& plan,
                      int round, const fs::path& dir) {
  RoundRecord record;
  record.round = round;
  record.aimed = plan.aimed;
  const RunFolders cut = folders_in(dir, "cut");
  const StoredIndex index(cut.appdata, dir / "harness.log");
  {
    // Watch and child live only in this block, so both are gone before the tree is examined; the
    // last event is therefore read inside it.
    TreeWatch watch(cut.destination);
    test::ChildProcess child = start_batch(setup, cut);
    record.uncut = !cut_as_planned(child, watch, plan, uncut);
    record.last_event = event_label(watch.last());
  }
  // States and leftovers have to be taken before the finishing run, which works in the same
  // destination.
  const std::vector<TitleState> states = title_states(setup.titles, cut.destination, index);
  record.phase = kill_phase(setup.titles, states);
  record.leftovers_at_kill = static_cast<int>(leftovers_under(cut.destination).size());
  // The leftovers are only moments old here. Back-dating puts them one minute past
  // STALE_TEMPORARY_AGE without the harness having to wait that long.
  backdate_tree(cut.destination, BACKDATE_AGE);

  const RunFolders finish = folders_in(dir, "finish");
  test::ChildProcess child = start_batch(setup, finish);
  const std::optional<int> status = child.wait_for(finish_limit(uncut));
  record.violations = check_finished_batch(
      setup.titles, uncut.folders, states,
      {finish.destination, index, status, text_of(finish.out), text_of(finish.err)});
  return record;
}

}  // namespace reelnest::crash
