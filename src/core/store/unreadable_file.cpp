/*
 * Renames a file within its own folder to a free, time-stamped name and reports the result. The
 * stamp comes from the context's clock in local time, and a counter is added when that name is
 * taken. A successful move is both logged and passed on as a notice; a failed one is only logged.
 */
#include "core/store/unreadable_file.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "core/base/local_time.h"
#include "core/base/utf8_path.h"

namespace reelnest::store {
namespace {

// Fields are padded with zeros, so hour 7 is written 07 and names of one file sort by time.
std::string time_stamp(const base::Context& context) {
  const base::LocalDateTime now = base::to_local_date_time(context.clock.now());
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// A name not taken yet: a second file set aside within the same second gets "-2", "-3"...
std::filesystem::path free_name(const std::filesystem::path& file, const std::string& stamp) {
  const std::string base_name = base::utf8_of(file.filename()) + ".unreadable-" + stamp;
  std::filesystem::path candidate = file.parent_path() / base::path_from_utf8(base_name);
  std::error_code error;
  // With an error code, exists() answers false on failure instead of throwing, so the loop then
  // ends with the current candidate.
  for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
    candidate = file.parent_path() / base::path_from_utf8(base_name + "-" + std::to_string(n));
  }
  return candidate;
}

}  // namespace

std::optional<std::filesystem::path> set_aside_unreadable_file(const base::Context& context,
                                                               const std::filesystem::path& file) {
  const std::filesystem::path aside = free_name(file, time_stamp(context));
  std::error_code error;
  // The error-code form reports a failed move through `error`, which becomes an empty result below
  // rather than an exception.
  std::filesystem::rename(file, aside, error);
  const std::string name = base::utf8_of(file.filename());
  if (error) {
    context.log.error("فایل " + name + " خوانا نبود و کنار گذاشته نشد: " + error.message());
    return std::nullopt;
  }
  const std::string told = "فایل " + name + " خوانا نبود و با نام " +
                           base::utf8_of(aside.filename()) + " کنار گذاشته شد.";
  context.log.warning(told + " (" + base::utf8_of(aside.parent_path()) + ")");
  context.notices->add(told);
  return aside;
}

}  // namespace reelnest::store
