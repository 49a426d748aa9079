#pragma once

namespace reelnest::gui {

// The program's entry: fixes the process-wide values, opens the application data directory and
// its log file, reads the user settings, shows the main window and runs the event loop.
// Returns the process exit code.
int run_reelnest(int argc, char** argv);

}  // namespace reelnest::gui
