#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace reelnest::crash {

// What a file-system event in a destination was, as far as its name and kind tell.
enum class TreeEvent {
  none,
  hidden_folder_made,   // a title folder made under its hidden name
  title_folder_named,   // a folder renamed into place (the title folder given its name)
  folder_made,          // any other folder (a season folder)
  temporary_file_made,  // the temporary file of a write
  download_part_made,   // the part of a download
  done_marker_placed,   // the completion marker in place
  file_placed,          // any other file renamed into place
  file_made,            // any other file made
};

std::string event_label(TreeEvent event);

// Counts the folders and files made in, and renamed into, a folder tree as they happen (Linux
// inotify; the folders made inside it are watched as they appear, so a file made in a new folder
// before its watch is in place goes uncounted). The moments around a title's mkdirs and renames
// are found by these counts.
class TreeWatch {
 public:
  // Throws std::system_error when the watch cannot be set up.
  explicit TreeWatch(const std::filesystem::path& root);
  TreeWatch(const TreeWatch&) = delete;
  TreeWatch& operator=(const TreeWatch&) = delete;
  ~TreeWatch();

  // Takes the events that come within `limit` (returns at the first batch); answers the count
  // of all so far.
  int wait(std::chrono::milliseconds limit);
  int count() const { return count_; }
  TreeEvent last() const { return last_; }

 private:
  void watch(const std::filesystem::path& folder);
  void take(int descriptor, unsigned mask, const std::string& name);

  int fd_ = -1;
  std::map<int, std::filesystem::path> folders_;  // watch descriptor -> folder
  int count_ = 0;
  TreeEvent last_ = TreeEvent::none;
};

}  // namespace reelnest::crash
