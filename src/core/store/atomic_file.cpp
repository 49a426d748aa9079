/*
 * Writes files whole by filling a temporary sibling and only then giving it the target's name, and
 * reads them back whole. Both writers take their name from temporary_sibling, write the bytes,
 * then hand over to the platform layer: replace_file overwrites the target, while publish_file
 * reports whether the name could be taken. If a step throws, the sibling is removed and the same
 * exception goes on to the caller. The name's fixed pattern lets a later sweep recognise siblings
 * left by a killed process.
 */
#include "core/store/atomic_file.h"

#include <array>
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

platform::FileAccess platform_access(Access access) {
  return access == Access::owner_only ? platform::FileAccess::owner_only
                                      : platform::FileAccess::everyone;
}

// The unflushed path: closing the stream hands the bytes to the system but does not force them to
// the disk.
void write_file_plainly(const std::filesystem::path& path, std::string_view bytes, Access access) {
  std::ofstream stream(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream) {
    // A stream need not set errno when it fails to open, so EIO stands in for zero, which would
    // read as success.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + base::utf8_of(path));
  }
  // Narrowed while the file is still empty, so no content is ever in it under wider access.
  if (access == Access::owner_only) {
    platform::restrict_to_owner(path);
  }
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered; testing the stream only afterwards catches a disk
  // that fills up at that point.
  stream.close();
  if (!stream) {
    throw std::system_error(EIO, std::generic_category(), "cannot write " + base::utf8_of(path));
  }
}

}  // namespace

std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  unsigned char random[6];
  platform::fill_random_bytes(random);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string suffix;
  for (unsigned char byte : random) {
    // High half first: byte 0xA3 gives "a3", so six bytes make the twelve digits that
    // is_temporary_file_name expects.
    suffix += HEX[byte >> 4];
    suffix += HEX[byte & 0x0F];
  }
  std::filesystem::path name = target.filename();
  name += "." + suffix + ".tmp";
  return target.parent_path() / name;
}

bool is_temporary_file_name(std::string_view name) {
  constexpr std::string_view TAIL = ".tmp";
  constexpr std::size_t DIGITS = 12;
  // At least 18 characters: one of a name, the dot, 12 digits and the 4 of ".tmp". This also keeps
  // the subtractions below from wrapping around.
  if (name.size() < DIGITS + 1 + TAIL.size() + 1 || !name.ends_with(TAIL)) {
    return false;
  }
  const std::string_view digits = name.substr(name.size() - TAIL.size() - DIGITS, DIGITS);
  return name[name.size() - TAIL.size() - DIGITS - 1] == '.' &&
         digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Errors go into error codes: a folder that cannot be listed ends the sweep, and a file that
// cannot be examined or removed is passed over.
void remove_stale_temporary_files(const std::filesystem::path& folder) {
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!is_temporary_file_name(base::utf8_of(entry->path().filename()))) {
      continue;
    }
    std::error_code ignored;
    const auto written = std::filesystem::last_write_time(entry->path(), ignored);
    if (!ignored && entry->is_regular_file(ignored) && now - written > STALE_TEMPORARY_AGE) {
      std::filesystem::remove(entry->path(), ignored);
    }
  }
}

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           Durability durability, Access access) {
  const std::filesystem::path temporary = temporary_sibling(target);
  try {
    if (durability == Durability::flushed) {
      platform::write_file_durably(temporary, bytes, platform_access(access));
    } else {
      write_file_plainly(temporary, bytes, access);
    }
    platform::replace_file(temporary, target);
  } catch (...) {
    // The error code keeps a failed removal from replacing the exception being rethrown.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  // Outside the try block, since the target is already in place by now.
  remove_stale_temporary_files(target.parent_path());
}

bool write_file_exclusively(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path temporary = temporary_sibling(target);
  bool published = false;
  try {
    platform::write_file_durably(temporary, bytes, platform::FileAccess::owner_only);
    published = platform::publish_file(temporary, target);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  // The name was taken, so the sibling still exists and has to go.
  if (!published) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return published;
}

std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::in | std::ios::binary);
  if (!stream) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot open " + base::utf8_of(path));
  }
  // Read in blocks rather than a character at a time: the duplicate index is megabytes.
  std::string content;
  std::array<char, 1 << 16> block{};
  // The last, short block makes read fail yet still has a count: 70000 bytes arrive as 65536, then
  // 4464, then none, which ends the loop.
  while (stream.read(block.data(), block.size()) || stream.gcount() > 0) {
    content.append(block.data(), static_cast<std::size_t>(stream.gcount()));
  }
  // Reaching the end sets the fail and eof bits too, so only the bad bit tells a real read error.
  if (stream.bad()) {
    throw std::system_error(EIO, std::generic_category(), "cannot read " + base::utf8_of(path));
  }
  return content;
}

}  // namespace reelnest::store
