#include "core/store/atomic_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"
#include "core/platform/platform.h"
#include "core/platform/system_text.h"

namespace reelnest::store {
namespace {

std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  unsigned char random[6];
  platform::fill_random_bytes(random);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix;
  for (unsigned char byte : random) {
    suffix += kHex[byte >> 4];
    suffix += kHex[byte & 0x0F];
  }
  std::filesystem::path name = target.filename();
  name += "." + suffix + ".tmp";
  return target.parent_path() / name;
}

void write_file_plainly(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream stream(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + base::utf8_of(path));
  }
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) {
    throw std::system_error(EIO, std::generic_category(), "cannot write " + base::utf8_of(path));
  }
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           Durability durability) {
  const std::filesystem::path temporary = temporary_sibling(target);
  try {
    if (durability == Durability::flushed) {
      platform::write_file_durably(temporary, bytes);
    } else {
      write_file_plainly(temporary, bytes);
    }
    platform::replace_file(temporary, target);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::in | std::ios::binary);
  if (!stream) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + base::utf8_of(path));
  }
  std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    throw std::system_error(EIO, std::generic_category(), "cannot read " + base::utf8_of(path));
  }
  return content;
}

}  // namespace reelnest::store
