#pragma once

#include <filesystem>

#include "core/update/program_replacement.h"
#include "core/update/update_services.h"

namespace reelnest::update {

// Installs the archive `update_file` over the program file of the install target:
//   1. extracts it into "update_temp" beside it (confined to that folder, at most
//      max_extracted_bytes),
//   2. takes the window and the command-line program from it by their identity
//      (find_release_programs),
//   3. replaces the window's file, and the command-line program beside it when the archive
//      carries one, together, each with its backup "{program}.backup" (replace_programs: both
//      or neither, the new files' times kept),
//   4. deletes "update_temp" and the archive and shows "آپدیت کامل".
// The running process goes on unchanged; the user starts the new version. An archive that
// cannot be extracted (not a zip, a bomb) or holds no release program is refused: no, with the
// archive and the folder removed. Any other failure: no, the backups made stay and a program
// already replaced is put back. Each failure is logged: "خطا در نصب آپدیت: {error}" (ERROR), or
// the missing program (WARNING). A command-line program beside the window that the archive
// lacks stays as it is (WARNING). Program files the package manager owns are never touched:
// no, with a WARNING.
bool install_update(const UpdateServices& services, const std::filesystem::path& update_file);

}  // namespace reelnest::update
