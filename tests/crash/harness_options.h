#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelnest::crash {

// How long the harness runs and with which choices. Every option may also come from the
// environment: REELNEST_CRASH_ROUNDS, REELNEST_CRASH_SECONDS, REELNEST_CRASH_SEED,
// REELNEST_CRASH_KEEP; an argument wins over its variable.
struct HarnessOptions {
  std::uint64_t seed = 0;
  int rounds = 0;                                 // 0: as many as the time allows
  std::chrono::seconds duration{0};               // 0: no time limit
  std::optional<int> only_round;                  // replays this round of the seed alone
  std::optional<std::filesystem::path> keep_dir;  // a violating round's folder is copied here
  bool verbose = false;                           // a line for every round
};

// Throws std::invalid_argument on an unknown option or a value that is no number.
HarnessOptions parse_harness_options(const std::vector<std::string>& arguments);

std::string harness_usage();

}  // namespace reelnest::crash
