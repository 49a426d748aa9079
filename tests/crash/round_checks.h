#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kill_snapshot.h"
#include "stored_index.h"

namespace reelnest::crash {

// A title folder as an uncut run of the batch makes it.
struct ReferenceFolder {
  std::string name;
  std::set<std::string> files;  // relative_names of the folder
};

// What the run after a cut one left, and what it said.
struct FinishingRun {
  std::filesystem::path destination;
  const StoredIndex& index;
  std::optional<int> status;  // nothing: it did not end in time
  std::string out;
  std::string err;
};

struct Violation {
  std::string kind;
  std::string detail;
};

// The checks after the run that finishes a cut batch (answering no to every duplicate question):
// every title has one complete folder named and filled as the uncut run makes it and one index
// entry; only titles complete before are skipped as built, each unfinished folder is finished in
// place; nothing is left over and no folder is numbered.
std::vector<Violation> check_finished_batch(const std::vector<BatchTitle>& titles,
                                            const std::map<std::string, ReferenceFolder>& reference,
                                            const std::vector<TitleState>& states_at_kill,
                                            const FinishingRun& run);

}  // namespace reelnest::crash
