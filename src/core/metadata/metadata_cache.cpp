/*
 * Stores JSON answers on disk, one file for each key, and drops them once they are older than
 * CACHE_EXPIRY. Each file wraps the data with the local time of saving, and a read checks that
 * time before handing the data out. The sweep of old files goes by modification time instead, so
 * it need not open them. Failures while sweeping, saving or reading are logged and not passed on,
 * so a caller sees a failed read as a miss.
 */
#include "core/metadata/metadata_cache.h"

#include <openssl/evp.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/base/constants.h"
#include "core/base/local_time.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"

namespace reelnest::metadata {
namespace {

// Gives 32 lowercase hex digits. The digest serves as a file name, so a key of whatever length or
// characters becomes a name of fixed form.
std::string md5_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0x3F becomes "3f".
    hex += HEX[digest[i] >> 4];
    hex += HEX[digest[i] & 0x0F];
  }
  return hex;
}

bool is_older_than_expiry(const base::LocalDateTime& now, const base::LocalDateTime& then) {
  // Strictly greater, so an entry exactly as old as the expiry is still good.
  return base::wall_clock_difference(now, then) > base::CACHE_EXPIRY;
}

base::LocalDateTime modification_time(const std::filesystem::path& file) {
  // File times run on their own clock, so they are converted to system time before the local date
  // and time can be taken.
  const auto written = std::filesystem::last_write_time(file);
  return base::to_local_date_time(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written)));
}

store::Json read_entry(const std::filesystem::path& path) {
  store::Json entry = store::parse_json(store::read_whole_file(path));
  // Checked here so that later code can index both members without testing for them.
  if (!entry.is_object() || !entry.contains("timestamp") || !entry.contains("data")) {
    throw std::runtime_error("the entry lacks \"timestamp\" or \"data\"");
  }
  return entry;
}

base::LocalDateTime entry_time(const store::Json& entry) {
  // Needs an entry from read_entry: indexing a const object by a key it lacks is not allowed.
  const store::Json& stamp = entry["timestamp"];
  const auto time =
      stamp.is_string() ? base::parse_iso_date_time(stamp.get<std::string>()) : std::nullopt;
  if (!time) {
    throw std::runtime_error("invalid isoformat string: " + stamp.dump());
  }
  return *time;
}

}  // namespace

void setup_cache(const base::Context& context) {
  // A failure to create the folder reaches the caller, unlike errors of the sweep that follows.
  std::filesystem::create_directories(context.paths.cache_dir);
  clear_old_cache(context);
}

void clear_old_cache(const base::Context& context) {
  const auto& dir = context.paths.cache_dir;
  // One try surrounds the whole sweep, so the first error ends it and the remaining files wait for
  // the next one.
  try {
    if (!std::filesystem::exists(dir)) {
      return;
    }
    // Taken once, so all files are judged against the same moment.
    const base::LocalDateTime now = base::to_local_date_time(context.clock.now());
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) {
        continue;
      }
      if (is_older_than_expiry(now, modification_time(entry.path()))) {
        std::filesystem::remove(entry.path());
        context.log.info("فایل کش قدیمی حذف شد: " + base::utf8_of(entry.path().filename()));
      }
    }
  } catch (const std::exception& e) {
    context.log.error(std::string("خطا در پاک کردن کش قدیمی: ") + e.what());
  }
}

std::filesystem::path get_cache_path(const base::Context& context, std::string_view key) {
  return context.paths.cache_dir / (md5_hex(key) + ".json");
}

void save_to_cache(const base::Context& context, std::string_view key, const store::Json& data) {
  // Covers the serialization and the write alike: the caller is not told of a failure except
  // through the log.
  try {
    store::Json entry = store::Json::object();
    entry["timestamp"] = base::format_iso_date_time(base::to_local_date_time(context.clock.now()));
    entry["data"] = data;
    store::write_file_atomically(get_cache_path(context, key),
                                 store::to_json_text(entry, store::JsonLayout::one_line));
  } catch (const std::exception& e) {
    context.log.error(std::string("خطا در ذخیره کش: ") + e.what());
  }
}

std::optional<store::Json> get_from_cache(const base::Context& context, std::string_view key) {
  try {
    const auto path = get_cache_path(context, key);
    if (!std::filesystem::exists(path)) {
      return std::nullopt;
    }
    store::Json entry = read_entry(path);
    const base::LocalDateTime now = base::to_local_date_time(context.clock.now());
    if (is_older_than_expiry(now, entry_time(entry))) {
      // An expired entry is deleted on sight and reported like a missing one.
      std::filesystem::remove(path);
      return std::nullopt;
    }
    // Moved out because the local entry is discarded anyway, which spares a deep copy of the data.
    return std::move(entry["data"]);
  } catch (const std::exception& e) {
    context.log.error(std::string("خطا در خواندن کش: ") + e.what());
    // A damaged entry counts as a miss and stays on disk until a save under the same key replaces
    // it or the sweep removes it.
    return std::nullopt;
  }
}

}  // namespace reelnest::metadata
