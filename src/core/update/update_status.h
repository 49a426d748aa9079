#pragma once

#include "core/update/update_services.h"

namespace reelnest::update {

// The menu's status entry: reports what the last background check stored. With a stored newer
// version it asks whether to download it and on yes runs the interactive check (which asks
// again); otherwise it says that the program is current.
void check_update_status(const UpdateServices& services);

}  // namespace reelnest::update
