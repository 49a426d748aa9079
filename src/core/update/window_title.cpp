/*
 * Derives the title from the stored record on each call. A scheduled refresh reads the record when
 * it runs, so `context` and `ui` must outlive the queued call.
 */
#include "core/update/window_title.h"

#include <string>

#include "core/update/update_record.h"

namespace reelnest::update {

void update_title(const base::Context& context, base::UserInterface& ui) {
  std::string title = "Reelnest 🎬";
  if (load_available_update(context)) {
    title += " 🔄";
  }
  ui.set_window_title(title);
}

void schedule_update_title(const base::Context& context, base::UserInterface& ui) {
  ui.post_to_event_loop([&context, &ui] { update_title(context, ui); });
}

}  // namespace reelnest::update
