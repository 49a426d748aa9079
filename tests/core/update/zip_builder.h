#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reelnest::test {

// One entry of a test archive. Names are written exactly as given, hostile ones included.
struct ZipEntry {
  enum class Kind { file, directory, symbolic_link };
  std::string name;
  std::string content;  // a file's bytes, or a link's target
  Kind kind = Kind::file;
};

// Writes a zip archive (deflated) holding the entries in order.
void write_zip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);

}  // namespace reelnest::test
