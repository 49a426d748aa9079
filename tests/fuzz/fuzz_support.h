#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/test_app.h"

// What every fuzz target shares: the input as text, properties that must hold, and one
// application data directory for the targets that read files.
namespace reelnest::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken property ends the run like a crash, so libFuzzer keeps the input as a finding.
inline void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

// Made on first use and kept for the whole run: a fresh folder per input would cost more than
// most inputs.
inline test::TestApp& fuzz_app() {
  static test::TestApp app;
  return app;
}

}  // namespace reelnest::fuzz
