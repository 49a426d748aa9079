// Loaded with LD_PRELOAD into reelnest-cli by slow_drive_bench: every fsync and fdatasync waits
// REELNEST_FSYNC_DELAY_MS milliseconds first, as a slow USB drive makes them wait for its
// cache to reach the flash; then the real call runs. Nothing else changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void wait_as_a_slow_drive(void) {
  const char* delay = getenv("REELNEST_FSYNC_DELAY_MS");
  const long ms = delay != NULL ? atol(delay) : 0;
  if (ms > 0) {
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
  }
}

int fsync(int fd) {
  static int (*real)(int) = NULL;
  if (real == NULL) {
    real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  }
  wait_as_a_slow_drive();
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int) = NULL;
  if (real == NULL) {
    real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  }
  wait_as_a_slow_drive();
  return real(fd);
}
