#pragma once

namespace reelnest::test {

// The most memory this process has held so far, in bytes (its peak resident set; its peak working
// set on Windows).
long long peak_memory_bytes();

}  // namespace reelnest::test
