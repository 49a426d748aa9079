#include "core/download/download_file_name.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <regex>

#include "core/base/file_name.h"
#include "core/base/local_time.h"
#include "core/base/name_fitting.h"
#include "core/download/percent_decoding.h"
#include "core/download/url_path.h"

namespace reelnest::download {
namespace {

// The two forms are searched for in this order, case-sensitively; the extended form names its
// character set in upper case only.
const std::regex& extended_filename_pattern() {
  static const std::regex pattern(R"re(filename\*=UTF-8''([^;]+))re");
  return pattern;
}

const std::regex& plain_filename_pattern() {
  static const std::regex pattern(R"re(filename="?([^";]+)"?)re");
  return pattern;
}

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
  const std::string disposition = response.headers.value("Content-Disposition");
  std::smatch match;
  if (std::regex_search(disposition, match, extended_filename_pattern())) {
    return usable_name(percent_decode(match.str(1)));
  }
  if (std::regex_search(disposition, match, plain_filename_pattern())) {
    return usable_name(match.str(1));
  }
  return std::nullopt;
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
