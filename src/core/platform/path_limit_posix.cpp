#include "core/platform/path_limit.h"

namespace reelnest::platform {

std::optional<std::size_t> path_length_limit() {
  // Linux limits each name to 255 bytes and a whole path to 4095, far beyond the names made.
  return std::nullopt;
}

}  // namespace reelnest::platform
