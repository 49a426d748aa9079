#include "core/base/file_name.h"

namespace reelnest::base {
namespace {

constexpr std::string_view kForbidden{"<>:\"/\\|?*\0", 10};

}  // namespace

std::string sanitize_filename(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (const char c : name) {
    if (kForbidden.find(c) == std::string_view::npos) {
      clean += c;
    }
  }
  return clean;
}

}  // namespace reelnest::base
