#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "support/peak_memory.h"

namespace reelnest::test {

long long peak_memory_bytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.PeakWorkingSetSize);
}

}  // namespace reelnest::test
