#pragma once

#include <cstdint>

namespace reelnest::app {

// The seed of a run's random poster choices (the neon colour): a fresh one each run, or, for
// tests that compare the pictures of two builds byte for byte, the number in the environment
// variable REELNEST_TEST_RANDOM_SEED. Not meant for users: every run then picks the same colours.
std::uint32_t poster_random_seed();

}  // namespace reelnest::app
