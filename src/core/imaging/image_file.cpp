#include "imaging/image_file.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace reelnest::imaging {
namespace {

std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  std::random_device random;
  std::filesystem::path name = target.filename();
  name += ".";
  name += std::to_string(random());
  name += ".tmp";
  return target.parent_path() / name;
}

void write_plainly(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream stream(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + path.string());
  }
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) {
    throw std::system_error(EIO, std::generic_category(), "cannot write " + path.string());
  }
}

}  // namespace

void write_image_file(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path temporary = temporary_sibling(target);
  try {
    write_plainly(temporary, bytes);
    std::filesystem::rename(temporary, target);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

}  // namespace reelnest::imaging
