/*
 * Writes a download under a random hidden name beside its target and moves it into place at the
 * end. The constructor opens the temporary file, write appends to it, and complete closes, unhides
 * and renames it. Only then is completed_ set; until that moment the destructor deletes the
 * temporary file, so an exception at any step after construction cleans up by itself.
 */
#include "core/download/partial_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
#include <system_error>
#include <utility>

#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"
#include "core/platform/platform.h"

namespace reelnest::download {
namespace {

// A hidden name that no download and no earlier attempt uses.
std::filesystem::path unused_temporary_path(const std::filesystem::path& folder) {
  std::random_device random;
  std::uniform_int_distribution<std::uint64_t> any;
  for (;;) {
    char name[64];
    std::snprintf(name, sizeof(name), ".reelnest-download-%016llx.part",
                  static_cast<unsigned long long>(any(random)));
    std::filesystem::path candidate = folder / name;
    // A folder that cannot be looked into fails at the file's creation, with its reason.
    std::error_code error;
    if (!std::filesystem::exists(candidate, error) || error) {
      return candidate;
    }
  }
}

// The temporary file is hidden on Windows while it grows; a file system that keeps no
// attributes changes nothing, and the download goes on.
void set_attributes_if_possible(const std::filesystem::path& path,
                                platform::FileAttributes attributes) {
  // Swallowing the exception matters in the constructor: if one escaped there, the destructor
  // would not run and the new file would stay behind.
  try {
    platform::set_file_attributes(path, attributes);
  } catch (const std::exception&) {
  }
}

[[noreturn]] void throw_file_error(const std::filesystem::path& path) {
  // Callers set errno to 0 before the stream operation, so an older error is not reported; EIO
  // stands in when the stream failed without setting it.
  const int error = errno != 0 ? errno : EIO;
  throw std::system_error(error, std::generic_category(), base::utf8_of(path));
}

}  // namespace

bool is_partial_download_name(std::string_view name) {
  constexpr std::string_view HEAD = ".reelnest-download-";
  constexpr std::string_view TAIL = ".part";
  constexpr std::size_t DIGITS = 16;
  // The length, 19 + 16 + 5 = 40, is tested first, so HEAD and TAIL cannot overlap and substr
  // stays in range. Upper-case digits do not match, as "%016llx" writes lower case.
  return name.size() == HEAD.size() + DIGITS + TAIL.size() && name.starts_with(HEAD) &&
         name.ends_with(TAIL) &&
         name.substr(HEAD.size(), DIGITS).find_first_not_of("0123456789abcdef") ==
             std::string_view::npos;
}

// target_ must stay declared before temporary_, whose initialiser reads it.
PartialFile::PartialFile(std::filesystem::path target)
    : target_(std::move(target)), temporary_(unused_temporary_path(target_.parent_path())) {
  errno = 0;
  stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    throw_file_error(target_);
  }
  set_attributes_if_possible(temporary_, platform::FileAttributes::hidden);
}

PartialFile::~PartialFile() {
  if (completed_) {
    return;
  }
  // Closed before removal, because Windows does not normally delete a file that is still open.
  stream_.close();
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void PartialFile::write(std::string_view bytes) {
  errno = 0;
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream_) {
    throw_file_error(target_);
  }
}

void PartialFile::complete() {
  errno = 0;
  // Closing flushes the bytes still buffered, so a full disk may show up only here; the target
  // must not be replaced before this is tested.
  stream_.close();
  if (stream_.fail()) {
    throw_file_error(target_);
  }
  // Done before the move, since a renamed file keeps its attributes and would appear hidden under
  // its final name.
  set_attributes_if_possible(temporary_, platform::FileAttributes::none);
  try {
    platform::replace_file(temporary_, target_);
  } catch (const std::filesystem::filesystem_error& error) {
    // Rethrown so that the message names the target and not the temporary file.
    throw std::system_error(error.code(), base::utf8_of(target_));
  }
  completed_ = true;
}

}  // namespace reelnest::download
