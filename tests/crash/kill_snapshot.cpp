/*
 * Works out how far a killed run got, from the folders on disk and the stored index.
 * title_states() gives one state per title, and kill_phase() reduces the list to a label for the
 * first title that is not done. The states follow the steps of a build, and state_of() tests them
 * in an order where an earlier sign settles the answer. Both functions rely on titles and states
 * having the same order.
 */
#include "kill_snapshot.h"

#include <algorithm>

#include "core/base/utf8_path.h"
#include "core/batch/title_folder_making.h"
#include "core/download/partial_file.h"
#include "destination_tree.h"

namespace reelnest::crash {
namespace {

namespace fs = std::filesystem;

// Looks at the folder's direct entries only, not into its subfolders.
bool has_download_part(const fs::path& folder) {
  return std::ranges::any_of(fs::directory_iterator(folder), [](const fs::directory_entry& entry) {
    return download::is_partial_download_name(base::utf8_of(entry.path().filename()));
  });
}

bool has_hidden_folder(const fs::path& destination) {
  return std::ranges::any_of(
      fs::directory_iterator(destination), [](const fs::directory_entry& entry) {
        return base::utf8_of(entry.path().filename()).starts_with(batch::BUILDING_FOLDER_HEAD);
      });
}

// A named folder without its completion marker: how far its build went. The download is the
// first file a title gets after its markers.
TitleState unfinished_state(const fs::path& folder, std::size_t marker_files) {
  // The part file has to be tested first, because it would also raise the entry count below and
  // read as a finished download.
  if (has_download_part(folder)) {
    return TitleState::downloading;
  }
  const std::size_t entries =
      static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  // Two entries are just the markers, so the title is `named`; a third one means that its build
  // has gone further.
  return entries > marker_files ? TitleState::files : TitleState::named;
}

constexpr std::size_t MARKER_FILES = 2;  // .imdb_id and .mode

TitleState state_of(const BatchTitle& title, const std::vector<TitleFolder>& folders,
                    const StoredIndex& index) {
  // Takes the first folder with this code; a second folder of the same title does not affect the
  // state.
  const auto folder = std::ranges::find(folders, title.imdb_code, &TitleFolder::imdb_code);
  if (folder == folders.end()) {
    return TitleState::absent;
  }
  if (folder->hidden) {
    return TitleState::hidden;
  }
  // The marker's presence is enough here, even if it lists failed steps.
  if (!folder->completion) {
    return unfinished_state(folder->path, MARKER_FILES);
  }
  return index.entries(title.imdb_code).empty() ? TitleState::done_unindexed : TitleState::done;
}

}  // namespace

std::string state_label(TitleState state) {
  switch (state) {
    case TitleState::absent:
      return "before its folder";
    case TitleState::hidden:
      return "hidden folder";
    case TitleState::named:
      return "named, before the download";
    case TitleState::downloading:
      return "inside the download";
    case TitleState::files:
      return "seasons, posters, trailer";
    case TitleState::done_unindexed:
      return "done marker, not indexed";
    case TitleState::done:
      return "done and indexed";
  }
  // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
  // when a new state lacks a label.
  return "?";
}

std::vector<TitleState> title_states(const std::vector<BatchTitle>& titles,
                                     const fs::path& destination, const StoredIndex& index) {
  const std::vector<TitleFolder> folders = title_folders_in(destination);
  std::vector<TitleState> states;
  // Covers a kill between making a hidden folder and writing its marker, when title_folders_in()
  // does not report the folder. If a hidden folder with a marker exists, it already belongs to a
  // title and nothing is assigned by guess.
  bool unclaimed_hidden =
      has_hidden_folder(destination) && std::ranges::none_of(folders, &TitleFolder::hidden);
  for (const BatchTitle& title : titles) {
    TitleState state = state_of(title, folders, index);
    if (state == TitleState::absent && unclaimed_hidden) {
      state = TitleState::hidden;
      // Only one title may claim the folder: with the first title done and the other two absent,
      // the second becomes `hidden` and the third stays `absent`.
      unclaimed_hidden = false;
    }
    states.push_back(state);
  }
  return states;
}

// The position found in `states` is used as an index into `titles`, so both need the same length
// and order.
std::string kill_phase(const std::vector<BatchTitle>& titles,
                       const std::vector<TitleState>& states) {
  const auto first =
      std::ranges::find_if(states, [](TitleState s) { return s != TitleState::done; });
  if (first == states.end()) {
    return "after the last index entry";
  }
  const std::size_t at = static_cast<std::size_t>(first - states.begin());
  // An absent title further on keeps its name in the label: with Goonies done and Matrix absent
  // the result is "Matrix: before its folder".
  if (at == 0 && *first == TitleState::absent) {
    return "before the first folder";
  }
  return titles[at].short_name + ": " + state_label(*first);
}

}  // namespace reelnest::crash
