#include "core/store/small_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "core/base/utf8_path.h"

namespace reelnest::store {

std::optional<std::string> read_small_file(const std::filesystem::path& path,
                                           std::size_t max_bytes) {
  std::ifstream stream(path, std::ios::in | std::ios::binary);
  if (!stream) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + base::utf8_of(path));
  }
  // One byte more than allowed tells a file that is too large from one that fits exactly.
  std::string content(max_bytes + 1, '\0');
  stream.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (stream.bad()) {
    throw std::system_error(EIO, std::generic_category(), "cannot read " + base::utf8_of(path));
  }
  const auto read = static_cast<std::size_t>(stream.gcount());
  if (read > max_bytes) {
    return std::nullopt;
  }
  content.resize(read);
  return content;
}

}  // namespace reelnest::store
