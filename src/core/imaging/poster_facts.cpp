/*
 * Turns JSON fact values into the strings drawn on the info poster. displayed_fact lets fact_text
 * decide whether there is anything to show, then gives whole numbers under certain keys grouping
 * or a unit. JSON strings keep their text under every key, since whole_number accepts only JSON
 * numbers.
 */
#include "core/imaging/poster_facts.h"

#include <cmath>
#include <cstdlib>

namespace reelnest::imaging {
namespace {

// The value as a whole number, when it is one (TMDB sends money, votes and minutes so).
std::optional<long long> whole_number(const store::Json& value) {
  if (value.is_number_integer()) {
    return value.get<long long>();
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The 1e18 limit keeps the cast within long long, which ends near 9.2e18. 63000000.0 passes;
    // 7.5 does not.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e18) {
      return static_cast<long long>(number);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> fact_text(const store::Json& value) {
  if (value.is_null()) {
    return std::nullopt;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text == base::NO_FACT) {
      return std::nullopt;
    }
    return text;
  }
  if (value.is_number()) {
    if (value.get<double>() == 0.0) {
      return std::nullopt;
    }
    return value.dump();
  }
  if (value.is_boolean()) {
    return value.get<bool>() ? std::optional<std::string>("True") : std::nullopt;
  }
  // For an array or object, [] and {} count as no fact.
  if (value.empty()) {
    return std::nullopt;
  }
  return value.dump();
}

std::string group_digits(long long value) {
  // Negating the lowest long long would overflow, so 1 is added first and given back in unsigned:
  // -5 gives 4 + 1 = 5.
  const unsigned long long magnitude = value < 0
                                           ? static_cast<unsigned long long>(-(value + 1)) + 1ULL
                                           : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 1234567 gets them before indexes
    // 1 and 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return value < 0 ? "-" + grouped : grouped;
}

std::optional<std::string> displayed_fact(std::string_view key, const store::Json& value) {
  std::optional<std::string> text = fact_text(value);
  const std::optional<long long> number = whole_number(value);
  if (!text || !number) {
    return text;
  }
  if (key == base::INFO_BUDGET || key == base::INFO_REVENUE) {
    return group_digits(*number) + " $";
  }
  if (key == base::INFO_VOTE_COUNT) {
    return group_digits(*number);
  }
  if (key == base::INFO_RUNTIME) {
    return std::to_string(*number) + " دقیقه";
  }
  return text;
}

}  // namespace reelnest::imaging
