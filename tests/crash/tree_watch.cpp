/*
 * Turns inotify's create and move-in events for a folder tree into a running count and the kind of
 * the latest event. wait() polls one non-blocking descriptor, drains it and hands each matching
 * event to take(), which counts it and puts a watch on a new folder. Events carry only a bare
 * name, so the map from watch descriptor to path is what lets the new folder's full path be put
 * together.
 */
#include "tree_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/batch/title_folder_making.h"
#include "core/batch/title_markers.h"
#include "core/download/partial_file.h"
#include "core/store/atomic_file.h"

namespace reelnest::crash {
namespace {

constexpr unsigned WATCHED = IN_CREATE | IN_MOVED_TO;

TreeEvent event_of(unsigned mask, const std::string& name) {
  const bool folder = (mask & IN_ISDIR) != 0;
  if (mask & IN_MOVED_TO) {
    if (folder) {
      return TreeEvent::title_folder_named;
    }
    return name == batch::COMPLETION_MARKER ? TreeEvent::done_marker_placed
                                            : TreeEvent::file_placed;
  }
  if (folder) {
    return name.starts_with(batch::BUILDING_FOLDER_HEAD) ? TreeEvent::hidden_folder_made
                                                         : TreeEvent::folder_made;
  }
  if (store::is_temporary_file_name(name)) {
    return TreeEvent::temporary_file_made;
  }
  if (download::is_partial_download_name(name)) {
    return TreeEvent::download_part_made;
  }
  return TreeEvent::file_made;
}

}  // namespace

std::string event_label(TreeEvent event) {
  switch (event) {
    case TreeEvent::none:
      return "no event yet";
    case TreeEvent::hidden_folder_made:
      return "mkdir of a hidden title folder";
    case TreeEvent::title_folder_named:
      return "rename of a folder into place";
    case TreeEvent::folder_made:
      return "mkdir of a season folder";
    case TreeEvent::temporary_file_made:
      return "temporary file of a write made";
    case TreeEvent::download_part_made:
      return "download part made";
    case TreeEvent::done_marker_placed:
      return "completion marker renamed into place";
    case TreeEvent::file_placed:
      return "file renamed into place";
    case TreeEvent::file_made:
      return "file made";
  }
  return "?";
}

TreeWatch::TreeWatch(const std::filesystem::path& root) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "inotify_init1");
  }
  watch(root);
  if (folders_.empty()) {
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    close(fd_);
    throw std::system_error(errno, std::generic_category(), "inotify_add_watch");
  }
}

TreeWatch::~TreeWatch() {
  close(fd_);
}

void TreeWatch::watch(const std::filesystem::path& folder) {
  // A folder that is already gone gives a negative descriptor and is left unwatched without an
  // error.
  const int descriptor = inotify_add_watch(fd_, folder.c_str(), WATCHED | IN_ONLYDIR);
  if (descriptor >= 0) {
    folders_[descriptor] = folder;  // a renamed folder keeps its descriptor: the path is updated
  }
}

void TreeWatch::take(int descriptor, unsigned mask, const std::string& name) {
  ++count_;
  last_ = event_of(mask, name);
  const auto folder = folders_.find(descriptor);
  if ((mask & IN_ISDIR) != 0 && folder != folders_.end()) {
    watch(folder->second / name);
  }
}

int TreeWatch::wait(std::chrono::milliseconds limit) {
  pollfd ready{fd_, POLLIN, 0};
  // Zero is a timeout and a negative value an error; either way the count is answered as it
  // stands.
  if (poll(&ready, 1, static_cast<int>(limit.count())) <= 0) {
    return count_;
  }
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    // The descriptor does not block, so once the queue is drained read() fails and this ends the
    // loop.
    if (length <= 0) {
      return count_;
    }
    for (ssize_t at = 0; at < length;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + static_cast<ssize_t>(sizeof event);
      // The kernel also sends events nobody asked for, such as IN_IGNORED for a removed folder;
      // these are not counted.
      if ((event.mask & WATCHED) != 0) {
        take(event.wd, event.mask, event.len > 0 ? std::string(name) : std::string());
      }
      // `len` includes the NUL padding after the name: a 16-byte header with a `len` of 16 moves
      // on by 32 bytes, even for a short name.
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

}  // namespace reelnest::crash
