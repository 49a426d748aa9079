/*
 * Turns a downloaded archive into replaced program files: extract it into a folder beside the
 * archive, find the programs there, pair each with the file it replaces, then hand all pairs to
 * replace_programs in one call. Two nested try blocks separate the outcomes: a failure while
 * extracting or searching discards the archive and the folder, while a later one is logged without
 * that cleanup.
 */
#include "core/update/update_install.h"

#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/base/utf8_path.h"
#include "core/update/archive_extraction.h"
#include "core/update/program_replacement.h"
#include "core/update/release_program.h"

namespace reelnest::update {
namespace {

constexpr const char* EXTRACTION_FOLDER = "update_temp";
constexpr std::string_view CLI_NOT_IN_ARCHIVE =
    "برنامه خط فرمان در آرشیو آپدیت نبود و به‌روز نشد: ";

// The window, and the command-line program beside it under its release name when the archive
// carries it; the command-line program first, so the running window is the last file replaced.
std::vector<ProgramReplacement> replacements_for(const base::Context& context,
                                                 const InstallTarget& target,
                                                 const ReleasePrograms& programs) {
  std::vector<ProgramReplacement> replacements;
  const std::filesystem::path cli = target.executable.parent_path() /
                                    base::path_from_utf8(target.naming.file_name(CLI_PROGRAM_NAME));
  // When the running file itself bears the command-line release name, cli is that same file;
  // without the name test it could be listed twice, with two different sources.
  const bool cli_beside = !target.naming.same_name(base::utf8_of(target.executable.filename()),
                                                   base::utf8_of(cli.filename())) &&
                          std::filesystem::is_regular_file(cli);
  if (cli_beside && programs.cli) {
    replacements.push_back({*programs.cli, cli});
  } else if (cli_beside) {
    context.log.warning(std::string(CLI_NOT_IN_ARCHIVE) + base::utf8_of(cli));
  }
  // Dereferenced without a check: install_update returns before this call when the window program
  // is missing.
  replacements.push_back({*programs.window, target.executable});
  return replacements;
}

// An archive that cannot be extracted or holds no program is of no use to a later attempt.
void remove_refused_archive(const base::Context& context, const std::filesystem::path& archive,
                            const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  // The archive is removed only after the folder is gone, so one error code can report whichever
  // step failed.
  if (!error) {
    std::filesystem::remove(archive, error);
  }
  if (error) {
    context.log.warning("آرشیو ردشده آپدیت پاک نشد: " + base::utf8_of(archive) + ": " +
                        error.message());
  }
}

}  // namespace

bool install_update(const UpdateServices& services, const std::filesystem::path& update_file) {
  const InstallTarget& target = services.install_target;
  const std::filesystem::path folder = update_file.parent_path() / EXTRACTION_FOLDER;
  // Tested before anything is extracted, so this refusal leaves the archive on disk.
  if (target.package_managed) {
    services.context.log.warning(std::string(PACKAGE_MANAGER_TEXT) + ": " +
                                 base::utf8_of(target.executable));
    return false;
  }
  try {
    ReleasePrograms programs;
    try {
      extract_zip_archive(services.context, update_file, folder, target.max_extracted_bytes);
      programs =
          find_release_programs(folder, target.naming, base::utf8_of(target.executable.filename()));
    } catch (const std::exception& error) {
      services.context.log.error("خطا در نصب آپدیت: " + std::string(error.what()));
      remove_refused_archive(services.context, update_file, folder);
      return false;
    }
    if (!programs.window) {
      services.context.log.warning("فایل اجرایی برنامه در آرشیو آپدیت پیدا نشد");
      remove_refused_archive(services.context, update_file, folder);
      return false;
    }
    replace_programs(replacements_for(services.context, target, programs), target.replace);
    // Cleanup waits until replace_programs has returned, because the new program files are taken
    // from this folder.
    std::filesystem::remove_all(folder);
    std::filesystem::remove(update_file);
    services.ui.show_info("آپدیت کامل", "آپدیت با موفقیت نصب شد. برنامه را مجدداً اجرا کنید.");
    return true;
  } catch (const std::exception& error) {
    services.context.log.error("خطا در نصب آپدیت: " + std::string(error.what()));
    return false;
  }
}

}  // namespace reelnest::update
