/*
 * Gives the number in the test variable if there is a usable one, else a value from
 * std::random_device.
 */
#include "core/app/poster_random_seed.h"

#include <charconv>
#include <random>
#include <string>

#include "core/platform/system_text.h"

namespace reelnest::app {

std::uint32_t poster_random_seed() {
  if (const auto text = platform::environment_variable("REELNEST_TEST_RANDOM_SEED")) {
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seed);
    // The whole text must be a 32-bit number: "12a", "-1" and empty text fall through.
    if (error == std::errc{} && end == text->data() + text->size()) {
      return seed;
    }
  }
  return std::random_device{}();
}

}  // namespace reelnest::app
