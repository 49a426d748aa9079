#include "core/update/update_install.h"

#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/utf8_path.h"
#include "core/update/archive_extraction.h"
#include "core/update/release_program.h"

namespace reelnest::update {
namespace {

constexpr const char* EXTRACTION_FOLDER = "update_temp";

void copy_keeping_times(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::last_write_time(target, std::filesystem::last_write_time(source));
}

// An archive may hold several programs (the window and the command line): the one named as the
// running program is installed over it, the first one found only when none is.
const std::filesystem::path& program_to_install(const std::vector<std::filesystem::path>& programs,
                                                const std::filesystem::path& executable) {
  for (const std::filesystem::path& program : programs) {
    if (program.filename() == executable.filename()) {
      return program;
    }
  }
  return programs.front();
}

// An archive that cannot be extracted or holds no program is of no use to a later attempt.
void remove_refused_archive(const base::Context& context, const std::filesystem::path& archive,
                            const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (!error) {
    std::filesystem::remove(archive, error);
  }
  if (error) {
    context.log.warning("آرشیو ردشده آپدیت پاک نشد: " + base::utf8_of(archive) + ": " +
                        error.message());
  }
}

}  // namespace

std::filesystem::path backup_path(const std::filesystem::path& executable) {
  std::filesystem::path backup = executable;
  backup += ".backup";
  return backup;
}

bool install_update(const UpdateServices& services, const std::filesystem::path& update_file) {
  const InstallTarget& target = services.install_target;
  const std::filesystem::path folder = update_file.parent_path() / EXTRACTION_FOLDER;
  try {
    std::vector<std::filesystem::path> programs;
    try {
      extract_zip_archive(services.context, update_file, folder, target.max_extracted_bytes);
      programs = find_release_programs(folder, target.executable_suffix,
                                       base::utf8_of(target.executable.filename()));
    } catch (const std::exception& error) {
      services.context.log.error("خطا در نصب آپدیت: " + std::string(error.what()));
      remove_refused_archive(services.context, update_file, folder);
      return false;
    }
    if (programs.empty()) {
      services.context.log.warning("فایل اجرایی برنامه در آرشیو آپدیت پیدا نشد");
      remove_refused_archive(services.context, update_file, folder);
      return false;
    }
    copy_keeping_times(target.executable, backup_path(target.executable));
    target.replace(program_to_install(programs, target.executable), target.executable);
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
