#pragma once

#include "core/update/update_services.h"

namespace reelnest::update {

// The menu's check. When the server offers a newer version it asks whether to download and
// install it (or else whether to open the product page), then downloads, installs and reports.
// A version that is not newer says "شما آخرین نسخه را دارید"; no answer or an answer other
// than 200 shows nothing. Where the package manager owns the program files, a newer version is
// only announced, with PACKAGE_MANAGER_TEXT, and nothing is downloaded. Failures
// before the download go to the operation log. Yes when the server offered a newer version,
// whatever the user then chose.
bool check_for_updates(const UpdateServices& services);

}  // namespace reelnest::update
