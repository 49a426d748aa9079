#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "stored_index.h"

namespace reelnest::crash {

// How far a cut run got with one title, as its destination and the index show it.
enum class TitleState {
  absent,          // no folder of the title
  hidden,          // its folder still under the hidden name
  named,           // its folder named, the download not begun
  downloading,     // a download part in its folder
  files,           // the download done, the seasons, posters or trailer in progress
  done_unindexed,  // the completion marker written, the index entry not
  done,            // complete and in the index
};

std::string state_label(TitleState state);

// A title of the batch: its code and the name the harness gives it in figures.
struct BatchTitle {
  std::string imdb_code;
  std::string short_name;
};

// The state of every title of `titles`, in their order, in `destination` and `index`. A hidden
// folder without markers belongs to the first title that has no folder yet.
std::vector<TitleState> title_states(const std::vector<BatchTitle>& titles,
                                     const std::filesystem::path& destination,
                                     const StoredIndex& index);

// The moment a kill landed, told by the first title that is not done: "Matrix: downloading",
// "before the first folder", "after the last index entry".
std::string kill_phase(const std::vector<BatchTitle>& titles,
                       const std::vector<TitleState>& states);

}  // namespace reelnest::crash
