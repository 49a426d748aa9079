#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace reelnest::platform {

// The three steps a durable publication takes on the file system: the system's own, or a test's
// that records them or fails one.
class FileSystemSteps {
 public:
  virtual ~FileSystemSteps() = default;
  // Flushes the file's data (and the metadata needed to read it back) to the disk.
  virtual void flush_file_data(const std::filesystem::path& file) = 0;
  // Flushes the folder's entries to the disk, so that names made or changed in it survive.
  virtual void sync_folder(const std::filesystem::path& folder) = 0;
  // Gives `from` the name `to`, replacing a file of that name.
  virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

// The operating system's steps: fdatasync / fsync of the folder / rename on POSIX;
// FlushFileBuffers / nothing (NTFS journals its folders' entries) / replace_file on Windows.
// Each throws std::system_error.
FileSystemSteps& system_file_steps();

// A file written under a temporary name, to be given its real name once its data is on the disk.
struct StagedFile {
  std::filesystem::path temporary;
  std::filesystem::path target;
};

// Seals the folder tree `folder` with `seal`, a staged file whose presence vouches for the whole
// tree; its temporary file holds its data flushed already. In one pass the data of every file in
// the tree (but those named in `already_flushed`, directly in `folder`) is flushed; then every
// folder of the tree and `also_sync` (the folder holding `folder`, whose entry names it) is
// synced once; only then does the seal get its name, and `folder` is synced again so that the
// name lasts. A power
// cut at any moment leaves either no seal, or the seal beside every file's full data. Throws
// std::system_error or std::filesystem::filesystem_error at the first step that fails; the seal
// then has no name (its temporary file stays, for the caller to remove or a sweep to find).
void seal_folder_tree(const std::filesystem::path& folder, const StagedFile& seal,
                      std::span<const std::filesystem::path> also_sync,
                      std::span<const std::string> already_flushed,
                      FileSystemSteps& steps = system_file_steps());

}  // namespace reelnest::platform
