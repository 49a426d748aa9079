/*
 * Carries out the durable steps with POSIX calls. Each flush opens the path afresh, syncs it
 * through that descriptor and throws std::system_error naming the path when either fails.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/durable_folder.h"
#include "core/platform/file_replace.h"
#include "core/platform/posix_file_descriptor.h"

namespace reelnest::platform {
namespace {

void flush_descriptor_of(const std::filesystem::path& path, int flags, bool data_only) {
  FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (fd.get() < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot open " + base::utf8_of(path));
  }
  // fdatasync may leave out metadata that reading the data does not need, such as the times;
  // folders get the full fsync.
  if ((data_only ? ::fdatasync(fd.get()) : ::fsync(fd.get())) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot flush " + base::utf8_of(path));
  }
}

class PosixFileSteps final : public FileSystemSteps {
 public:
  void flush_file_data(const std::filesystem::path& file) override {
    // Flushing needs no write access, so read-only files in the tree can be flushed too.
    flush_descriptor_of(file, O_RDONLY, true);
  }
  void sync_folder(const std::filesystem::path& folder) override {
    // O_DIRECTORY makes the open fail if the path is not a folder.
    flush_descriptor_of(folder, O_RDONLY | O_DIRECTORY, false);
  }
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    replace_file(from, to);
  }
};

}  // namespace

FileSystemSteps& system_file_steps() {
  // Stateless: one instance serves every thread.
  static PosixFileSteps steps;
  return steps;
}

}  // namespace reelnest::platform
