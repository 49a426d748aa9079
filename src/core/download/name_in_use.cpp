#include "core/download/name_in_use.h"

#include <algorithm>

#include "core/net/ascii_text.h"

namespace reelnest::download {
namespace {

bool is_in_use(std::string_view name, const std::vector<std::string>& names_in_use) {
  return std::any_of(names_in_use.begin(), names_in_use.end(), [name](const std::string& used) {
    return net::equals_ignoring_case(name, used);
  });
}

}  // namespace

std::string name_clear_of(std::string_view name, const std::vector<std::string>& names_in_use) {
  if (!is_in_use(name, names_in_use)) {
    return std::string(name);
  }
  const std::size_t dot = name.rfind('.');
  const std::size_t split = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  const std::string_view stem = name.substr(0, split);
  const std::string_view extension = name.substr(split);
  // Each name in use rules out at most one n, so one of the first size() + 1 is free.
  for (std::size_t n = 2;; ++n) {
    std::string candidate =
        std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
    if (!is_in_use(candidate, names_in_use)) {
      return candidate;
    }
  }
}

}  // namespace reelnest::download
