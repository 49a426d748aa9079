/*
 * Passes both calls straight to std::filesystem::last_write_time, whose throwing overloads report
 * failure as std::filesystem::filesystem_error, a kind of std::system_error.
 */
#include "support/file_time.h"

namespace reelnest::test {

std::filesystem::file_time_type modification_time(const std::filesystem::path& path) {
  return std::filesystem::last_write_time(path);
}

void set_modification_time(const std::filesystem::path& path,
                           std::filesystem::file_time_type when) {
  std::filesystem::last_write_time(path, when);
}

}  // namespace reelnest::test
