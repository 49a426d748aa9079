/*
 * Builds the harness options from environment variables and arguments. The variables are read
 * first as plain text, the arguments then replace them, and only the surviving texts are turned
 * into numbers. A bad variable that an argument overrides therefore causes no error.
 */
#include "harness_options.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace reelnest::crash {
namespace {

// stoull stops at the first character it cannot use, so the used length is compared with the whole
// text: "12x" uses 2 of 3 characters and is refused. Empty text and a value too large for 64 bits
// make stoull throw, and end in the same error message.
std::uint64_t number_of(const std::string& name, const std::string& text) {
  std::size_t used = 0;
  std::uint64_t value = 0;
  try {
    value = std::stoull(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size()) {
    throw std::invalid_argument(name + " needs a number, not '" + text + "'");
  }
  return value;
}

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so it cannot fail later as a bad number.
  return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

// The default rounds when neither a count nor a time is given.
constexpr int DEFAULT_ROUNDS = 20;

}  // namespace

HarnessOptions parse_harness_options(const std::vector<std::string>& arguments) {
  HarnessOptions options;
  std::optional<std::string> rounds = variable("REELNEST_CRASH_ROUNDS");
  std::optional<std::string> seconds = variable("REELNEST_CRASH_SECONDS");
  std::optional<std::string> seed = variable("REELNEST_CRASH_SEED");
  std::optional<std::string> keep = variable("REELNEST_CRASH_KEEP");
  std::optional<std::string> round;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // This option takes no value, so it has to be handled before the check that another argument
    // follows.
    if (argument == "--verbose" || argument == "-v") {
      options.verbose = true;
      continue;
    }
    // The name has not been looked up yet at this point, so the message covers both an unknown
    // option and a missing value.
    if (i + 1 >= arguments.size()) {
      throw std::invalid_argument("unknown option or missing value: " + argument);
    }
    // Steps over the value as well: for "--seed 7" at index 0 the loop goes on at index 2. The
    // value is taken as it stands, even if it looks like an option.
    const std::string& value = arguments[++i];
    if (argument == "--rounds") {
      rounds = value;
    } else if (argument == "--seconds") {
      seconds = value;
    } else if (argument == "--seed") {
      seed = value;
    } else if (argument == "--round") {
      round = value;
    } else if (argument == "--keep") {
      keep = value;
    } else {
      throw std::invalid_argument("unknown option: " + argument);
    }
  }
  options.rounds = rounds ? static_cast<int>(number_of("--rounds", *rounds)) : 0;
  options.duration = std::chrono::seconds(seconds ? number_of("--seconds", *seconds) : 0);
  // Two explicit zeros are treated like no limit at all and give the default, or the harness would
  // never stop. With seconds alone, rounds stays 0 and only the time counts.
  if (options.rounds == 0 && options.duration.count() == 0) {
    options.rounds = DEFAULT_ROUNDS;
  }
  options.seed = seed ? number_of("--seed", *seed) : std::random_device{}();
  // Unlike the other values, the round to replay can only come from an argument.
  if (round) {
    options.only_round = static_cast<int>(number_of("--round", *round));
  }
  if (keep) {
    options.keep_dir = *keep;
  }
  return options;
}

std::string harness_usage() {
  return R"(Usage: reelnest_crash_harness [--rounds N] [--seconds S] [--seed SEED] [--round R]
                              [--keep DIR] [--verbose]

Runs reelnest-cli build on a batch of three titles with a direct download, kills it with SIGKILL
at a random moment, runs the batch again with --no to its end and checks that every title is
complete, once, in the index once, and that nothing is left over. Stops after N rounds or S
seconds, whichever comes first (20 rounds when neither is given). --round R replays round R of
SEED alone; --keep DIR keeps the folders of a round that broke a rule.
)";
}

}  // namespace reelnest::crash
