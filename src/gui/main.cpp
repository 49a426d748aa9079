/*
 * Makes one platform memory call, then returns the GUI's exit code.
 */
#include "core/platform/platform.h"
#include "gui/shell/startup.h"

int main(int argc, char** argv) {
  reelnest::platform::keep_freed_memory_for_reuse();
  return reelnest::gui::run_reelnest(argc, argv);
}
