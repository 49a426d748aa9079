/*
 * Formats a number in fixed-point notation through std::to_chars, which does not consult the
 * locale as printf and streams do.
 */
#include "core/base/number_text.h"

#include <array>
#include <charconv>

namespace reelnest::base {

std::string fixed_point_text(double value, int decimals) {
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::fixed, decimals);
  return std::string(text.data(), written.ptr);
}

}  // namespace reelnest::base
