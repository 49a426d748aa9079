/*
 * Unpacks a zip archive into a folder through libzip, holding the entries to three rules: symbolic
 * links are skipped, names are reduced to a path below the folder, and the written bytes stay
 * within a limit. extract_zip_archive sums the declared sizes before it creates anything, then
 * walks the entries by index and passes one ExpansionBudget through all the files. A failure
 * throws and leaves the files written so far in place, while the handles close themselves.
 */
#include "core/update/archive_extraction.h"

#include <zip.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/utf8_path.h"

namespace reelnest::update {
namespace {

// Unix file types in the high half of an entry's external attributes.
constexpr std::uint32_t UNIX_TYPE_MASK = 0170000;
constexpr std::uint32_t UNIX_SYMBOLIC_LINK = 0120000;

// Discards instead of closing: the archive is only read, and zip_discard has no failure to handle,
// whereas zip_close can fail and leave the archive open.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

std::string archive_error_text(zip_t* archive) {
  return zip_error_strerror(zip_get_error(archive));
}

ArchiveHandle open_archive(const std::filesystem::path& archive) {
  int code = 0;
  zip_t* opened = zip_open(base::utf8_of(archive).c_str(), ZIP_RDONLY, &code);
  if (opened == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied to a string first, because zip_error_fini frees the text that the pointer refers to.
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("cannot open the archive " + base::utf8_of(archive) + ": " + text);
  }
  return ArchiveHandle(opened);
}

bool is_symbolic_link(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // An entry whose attributes cannot be read counts as no link; extract_file then writes its
  // content as plain bytes, so no link comes of it.
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    return false;
  }
  // A link with mode 0120777 keeps it in the upper 16 bits; shifted down and masked it gives
  // 0120000, while a regular file's 0100644 gives 0100000. The mode has this meaning only for
  // entries made on Unix.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UNIX_TYPE_MASK) == UNIX_SYMBOLIC_LINK;
}

// Counts the bytes written by the whole extraction against the limit. The declared sizes are
// checked first, but a lying header is caught by the count as well.
class ExpansionBudget {
 public:
  explicit ExpansionBudget(std::uint64_t max_bytes) : left_(max_bytes) {}
  // Compares before subtracting, since the unsigned rest would wrap. With 100 left, 100 is
  // accepted and leaves 0, while 101 throws and leaves the 100 untouched.
  void spend(std::uint64_t bytes) {
    if (bytes > left_) {
      throw std::runtime_error("the update archive expands beyond the allowed size");
    }
    left_ -= bytes;
  }

 private:
  std::uint64_t left_;
};

// Uses a budget of its own, so the real one is still full when writing starts. An entry without a
// readable size is passed over here and left to the count in extract_file.
void check_declared_sizes(zip_t* archive, zip_int64_t entries, std::uint64_t max_bytes) {
  ExpansionBudget declared(max_bytes);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &status) == 0 &&
        (status.valid & ZIP_STAT_SIZE) != 0) {
      declared.spend(status.size);
    }
  }
}

void extract_file(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target,
                  ExpansionBudget& budget) {
  EntryHandle entry(zip_fopen_index(archive, index, 0));
  if (!entry) {
    throw std::runtime_error("cannot read " + base::utf8_of(target.filename()) +
                             " from the archive: " + archive_error_text(archive));
  }
  // An archive may hold "a/b.txt" with no entry for "a/", or list the folder after the file.
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            "cannot create " + base::utf8_of(target));
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) {
      throw std::runtime_error(
          "cannot read " + base::utf8_of(target.filename()) +
          " from the archive: " + zip_error_strerror(zip_file_get_error(entry.get())));
    }
    if (got == 0) {
      break;
    }
    // Charged before the write, so the block that breaks the limit never reaches the disk.
    budget.spend(static_cast<std::uint64_t>(got));
    out.write(buffer.data(), static_cast<std::streamsize>(got));
  }
  // A failed write leaves the stream in an error state that later writes do not clear, and close
  // adds any flush error, so one check after it covers the whole file.
  out.close();
  if (!out) {
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            "cannot write " + base::utf8_of(target));
  }
}

}  // namespace

// Rebuilds the name from its parts: "../a//b\c.txt" gives a/b/c.txt. A ".." is dropped, not
// resolved, so "a/../b" becomes a/b.
std::optional<std::filesystem::path> confined_entry_path(std::string_view entry_name) {
  // A ':' makes a Windows drive ("x/D:evil.exe" is D:\evil.exe once joined) or an alternate
  // data stream, so such a name is refused wherever it is extracted.
  if (entry_name.find(':') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path confined;
  while (true) {
    const std::size_t separator = entry_name.find_first_of("/\\");
    const std::string_view part = entry_name.substr(0, separator);
    if (!part.empty() && part != "." && part != "..") {
      const std::filesystem::path piece = base::path_from_utf8(part);
      // Appending a rooted path with /= can replace what was gathered so far, so such a part
      // refuses the whole name.
      if (piece.has_root_path()) {
        return std::nullopt;
      }
      confined /= piece;
    }
    // After the last part separator + 1 would wrap to 0, nothing would be removed and the loop
    // would not end.
    if (separator == std::string_view::npos) {
      break;
    }
    entry_name.remove_prefix(separator + 1);
  }
  if (confined.empty()) {
    return std::nullopt;
  }
  return confined;
}

void extract_zip_archive(const base::Context& context, const std::filesystem::path& archive,
                         const std::filesystem::path& folder, std::uint64_t max_bytes) {
  const ArchiveHandle handle = open_archive(archive);
  zip_t* zip = handle.get();
  const zip_int64_t entries = zip_get_num_entries(zip, 0);
  check_declared_sizes(zip, entries, max_bytes);
  std::filesystem::create_directories(folder);
  ExpansionBudget budget(max_bytes);
  for (zip_int64_t i = 0; i < entries; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // ZIP_FL_ENC_GUESS makes libzip hand the name over as UTF-8, the form path_from_utf8 takes.
    const char* raw_name = zip_get_name(zip, index, ZIP_FL_ENC_GUESS);
    if (raw_name == nullptr) {
      throw std::runtime_error("cannot read the archive: " + archive_error_text(zip));
    }
    const std::string_view name(raw_name);
    if (is_symbolic_link(zip, index)) {
      context.log.warning("پیوند نمادین در آرشیو آپدیت نادیده گرفته شد: " + std::string(name));
      continue;
    }
    const std::optional<std::filesystem::path> place = confined_entry_path(name);
    if (!place) {
      continue;
    }
    // Tested on the raw name, because confined_entry_path loses the trailing separator: "docs/"
    // and "docs" both give docs, but only the first is a folder.
    if (name.ends_with('/') || name.ends_with('\\')) {
      std::filesystem::create_directories(folder / *place);
    } else {
      extract_file(zip, index, folder / *place, budget);
    }
  }
}

}  // namespace reelnest::update
