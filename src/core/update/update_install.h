#pragma once

#include <filesystem>

#include "core/update/update_services.h"

namespace reelnest::update {

// Installs the archive `update_file` over the program file of the install target:
//   1. extracts it into "update_temp" beside it (confined to that folder, at most
//      max_extracted_bytes),
//   2. takes the first release program of a depth-first walk of that folder,
//   3. copies the program file to "{program}.backup" (times kept, an older backup replaced),
//   4. puts the release program in its place (the new file's times kept),
//   5. deletes "update_temp" and the archive and shows "آپدیت کامل".
// The running process goes on unchanged; the user starts the new version. An archive that
// cannot be extracted (not a zip, a bomb) or holds no release program is refused: no, with the
// archive and the folder removed. Any other failure: what was done stays done (a backup made
// stays), and no. Each failure is logged: "خطا در نصب آپدیت: {error}" (ERROR), or the missing
// program (WARNING).
bool install_update(const UpdateServices& services, const std::filesystem::path& update_file);

// "{executable}.backup"
std::filesystem::path backup_path(const std::filesystem::path& executable);

}  // namespace reelnest::update
