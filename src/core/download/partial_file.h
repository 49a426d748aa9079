#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace reelnest::download {

// A file being downloaded. It grows under a temporary name in its target's folder and takes the
// target's name only once it is complete, replacing a file of that name; a download that ends
// any other way leaves no file behind, and an earlier file under the target name untouched.
// Whether `name` is the temporary name of a download in progress (".reelnest-download-<16 hex
// digits>.part"); one older than a while belongs to a download that was cut.
bool is_partial_download_name(std::string_view name);

class PartialFile {
 public:
  // Throws std::system_error when the temporary file cannot be created.
  explicit PartialFile(std::filesystem::path target);
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  // Removes the temporary file unless the download was completed.
  ~PartialFile();

  // Throws std::system_error when the bytes cannot be written.
  void write(std::string_view bytes);
  // Closes the file and gives it the target name. Throws std::system_error on failure.
  void complete();

  const std::filesystem::path& temporary_path() const { return temporary_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream stream_;
  bool completed_ = false;
};

}  // namespace reelnest::download
