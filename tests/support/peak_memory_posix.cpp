#include <sys/resource.h>

#include "support/peak_memory.h"

namespace reelnest::test {

long long peak_memory_bytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // in kilobytes on Linux
}

}  // namespace reelnest::test
