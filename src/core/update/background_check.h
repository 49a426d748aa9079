#pragma once

#include "core/update/update_services.h"

namespace reelnest::update {

// The silent check 5 seconds after start-up. A newer version on the server is stored in the
// update record; a version that is not newer deletes the record. Either way, after an answer of
// 200 with a version text, the window title is refreshed from the event loop. Any other answer
// or failure leaves the record and the title alone and shows nothing. Yes only when a newer
// version was recorded.
bool check_updates_in_background(const UpdateServices& services);

}  // namespace reelnest::update
