#include "core/store/unreadable_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "core/base/local_time.h"
#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"
#include "core/platform/system_text.h"

namespace reelnest::store {
namespace {

// Names tried before giving up. Past the first, each draws from nine hundred million, so all of
// them are taken only when something else takes names on purpose.
constexpr int NAME_TRIES = 8;
constexpr std::uint32_t FIRST_SUFFIX = 100'000'000;
constexpr std::uint32_t SUFFIX_COUNT = 900'000'000;

constexpr const char* NO_FREE_NAME =
    " خوانا نبود و کنار گذاشته نشد: "
    "هیچ‌یک از نام‌هایی که آزموده شد آزاد نبود";

// Fields are padded with zeros, so hour 7 is written 07 and names of one file sort by time.
std::string time_stamp(const base::Context& context) {
  const base::LocalDateTime now = base::to_local_date_time(context.clock.now());
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// Nine digits, so the names of one second sort and read alike.
std::string random_suffix() {
  unsigned char bytes[4];
  platform::fill_random_bytes(bytes);
  const std::uint32_t number = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                               (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  return std::to_string(FIRST_SUFFIX + number % SUFFIX_COUNT);
}

// The n-th name tried: "<name>.unreadable-<stamp>" first; a file set aside again within the
// same second gets "-<random number>" after it. However many were set aside before, a free name
// is found in a try or two, with no search through the ones taken.
std::filesystem::path aside_name(const std::filesystem::path& file, const std::string& stamp,
                                 int attempt) {
  std::string name = base::utf8_of(file.filename()) + ".unreadable-" + stamp;
  if (attempt > 0) {
    name += "-" + random_suffix();
  }
  return file.parent_path() / base::path_from_utf8(name);
}

// Gives `file` a free set-aside name, never taking the place of a file there. Nothing when every
// name tried was taken. Throws std::system_error when the file cannot be moved.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file,
                                                const std::string& stamp) {
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    const std::filesystem::path candidate = aside_name(file, stamp, attempt);
    if (platform::publish_file(file, candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> set_aside_unreadable_file(const base::Context& context,
                                                               const std::filesystem::path& file) {
  const std::string name = base::utf8_of(file.filename());
  std::optional<std::filesystem::path> aside;
  try {
    aside = move_aside(file, time_stamp(context));
  } catch (const std::system_error& e) {
    context.log.error("فایل " + name + " خوانا نبود و کنار گذاشته نشد: " + e.what());
    return std::nullopt;
  }
  if (!aside) {
    context.log.error("فایل " + name + NO_FREE_NAME);
    return std::nullopt;
  }
  const std::string told = "فایل " + name + " خوانا نبود و با نام " +
                           base::utf8_of(aside->filename()) + " کنار گذاشته شد.";
  context.log.warning(told + " (" + base::utf8_of(aside->parent_path()) + ")");
  context.notices->add(told);
  return aside;
}

}  // namespace reelnest::store
