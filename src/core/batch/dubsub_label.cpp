/*
 * Picks the labels by comparing a build mode with the two constants, folding ASCII letter case for
 * the Persian label only.
 */
#include "core/batch/dubsub_label.h"

#include <algorithm>

namespace reelnest::batch {
namespace {

// Only `text` is folded, so `lower` must hold no capitals; texts of unequal length do not match.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

std::string get_dubsub_human(std::optional<std::string_view> value) {
  if (value && equals_ignoring_case(*value, DUB_MODE)) {
    return "دوبله";
  }
  return "زیرنویس";
}

std::string season_dubsub_label(std::string_view mode) {
  if (mode == DUB_MODE) {
    return "Dub";
  }
  if (mode == SUB_MODE) {
    return "Sub";
  }
  return {};
}

}  // namespace reelnest::batch
