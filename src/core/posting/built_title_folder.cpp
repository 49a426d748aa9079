/*
 * Decides whether a folder is a finished title folder and returns its code and mode. The checks
 * run from the most basic to the last, and the first one that fails picks the Persian text of the
 * FolderRefused exception.
 */
#include "core/posting/built_title_folder.h"

#include "core/base/utf8_path.h"
#include "core/batch/dubsub_label.h"
#include "core/batch/imdb_code.h"
#include "core/batch/title_markers.h"

namespace reelnest::posting {

BuiltTitleFolder read_built_title_folder(const base::Context& context,
                                         const std::filesystem::path& folder) {
  const std::string shown = base::utf8_of(folder);
  std::error_code error;
  // With the error_code overload, a path that cannot be examined gives false and is refused like a
  // missing one, rather than throwing filesystem_error.
  if (!std::filesystem::is_directory(folder, error)) {
    throw FolderRefused("پوشه پیدا نشد: " + shown);
  }
  const std::optional<std::string> code =
      batch::read_marker(folder, batch::IMDB_ID_MARKER, &context.log);
  // The marker must equal the code extracted from it. Text that merely contains a code, such as a
  // whole title link, is refused.
  if (!code || batch::extract_imdb_id_from_url(*code) != *code) {
    throw FolderRefused(
        "این پوشه، پوشه عنوانی ساخته‌شده نیست (نشانه .imdb_id "
        "ندارد): " +
        shown);
  }
  const std::optional<std::string> mode = batch::read_mode_from_folder(folder, &context.log);
  if (!mode || (*mode != batch::DUB_MODE && *mode != batch::SUB_MODE)) {
    throw FolderRefused("نوع ساخت این پوشه معلوم نیست (نشانه .mode آن dub یا sub نیست): " + shown);
  }
  if (!batch::read_completion_marker(folder, &context.log)) {
    throw FolderRefused("ساخت این پوشه تمام نشده است؛ یک بار دیگر آن را بسازید تا کامل شود: " +
                        shown);
  }
  return {folder, *code, *mode};
}

}  // namespace reelnest::posting
