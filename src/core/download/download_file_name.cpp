#include "core/download/download_file_name.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "core/base/file_name.h"
#include "core/base/local_time.h"
#include "core/base/name_fitting.h"
#include "core/download/content_disposition.h"
#include "core/download/percent_decoding.h"
#include "core/download/url_path.h"

namespace reelnest::download {
namespace {

// A name that sanitising leaves empty, "." or ".." names the folder, not a file in it. A long
// name is shortened before its extension so that the file system can hold it.
std::optional<std::string> usable_name(std::string_view found) {
  std::string name = base::sanitize_filename(base::fit_file_name(found, {}));
  if (name.empty() || name == "." || name == "..") {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> name_from_url(std::string_view url) {
  const std::string segment = percent_decode(last_path_segment(url_path(url)));
  if (segment.find('.') == std::string::npos) {
    return std::nullopt;
  }
  return usable_name(segment);
}

std::optional<std::string> name_from_header(const net::Response& response) {
  const std::optional<std::string> name =
      content_disposition_file_name(response.headers.value("Content-Disposition"));
  return name ? usable_name(*name) : std::nullopt;
}

std::string time_stamped_name(const base::Context& ctx) {
  const base::LocalDateTime now = base::to_local_date_time(ctx.clock.now());
  char text[64];
  std::snprintf(text, sizeof(text), "download_%04d%02d%02d_%02d%02d%02d", now.year, now.month,
                now.day, now.hour, now.minute, now.second);
  return text;
}

}  // namespace

std::string _guess_filename_from_url(const base::Context& ctx, std::string_view url,
                                     const net::Response* response) {
  try {
    if (auto name = name_from_url(url)) {
      return *name;
    }
    if (response != nullptr) {
      if (auto name = name_from_header(*response)) {
        return *name;
      }
    }
  } catch (const std::exception&) {
    // A link or header that cannot be read leaves the time-stamped name.
  }
  return time_stamped_name(ctx);
}

}  // namespace reelnest::download
