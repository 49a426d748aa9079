#pragma once

#include <chrono>

namespace reelnest::base {

// The time-outs and pauses of the program, in one place (a title lookup's own, which its tests
// shorten the same way, are metadata::LookupLimits). The program runs with these values; tests
// shorten them instead of sleeping through them.
struct Waits {
  using ms = std::chrono::milliseconds;

  // Posters: each try's time-out, and the pause before try n + 1 is n times the step.
  ms poster_timeout{15000};
  ms poster_retry_step{2000};
  // One image fetch in all (posters, season posters, the info poster's pictures), however
  // slowly its bytes trickle in.
  ms image_deadline{60000};
  // The info poster's further posters and cast portraits.
  ms thumbnail_timeout{15000};
  ms portrait_timeout{10000};

  // Direct downloads and the update archive: connecting and each wait for data.
  ms download_timeout{30000};
  ms update_download_timeout{30000};
  // They may rightly take hours: they give up only when fewer than these bytes a second arrive
  // for this long.
  long stall_bytes_per_second = 1024;
  std::chrono::seconds stall_time{60};
  // The update check asked for from the menu, and the silent one after start-up.
  ms interactive_update_timeout{10000};
  ms background_update_timeout{5000};
  // The whole version check, however slowly its answer trickles in.
  ms update_check_deadline{30000};
  // From arming the update timer at start-up to the silent check.
  ms update_timer_delay{5000};

  // The advertisement page at start-up: connecting and each wait for data.
  ms advertisement_timeout{5000};
};

}  // namespace reelnest::base
