#pragma once

#include "core/base/context.h"
#include "core/base/user_interface.h"

namespace reelnest::update {

// "Reelnest 🎬", with " 🔄" appended while the stored update record says a newer version is
// available.
void update_title(const base::Context& context, base::UserInterface& ui);

// Runs update_title from the event loop once the current operation has returned.
void schedule_update_title(const base::Context& context, base::UserInterface& ui);

}  // namespace reelnest::update
