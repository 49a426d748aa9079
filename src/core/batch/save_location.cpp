/*
 * Turns the typed save location into an absolute, normalised folder path or into the message that
 * refuses it. The checks run from empty text to missing path to wrong kind, and each answer fills
 * just one of the two fields.
 */
#include "core/batch/save_location.h"

#include "core/base/utf8_path.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

constexpr std::string_view NO_VALID_LOCATION = "لطفاً یک مسیر معتبر برای ذخیره فایلها انتخاب کنید.";
constexpr std::string_view LOCATION_IS_A_FILE = "مسیر ذخیره یک فایل است، نه پوشه: ";

}  // namespace

SaveLocation check_save_location(std::string_view typed) {
  const std::string_view text = store::strip_white_space(typed);
  if (text.empty()) {
    return {{}, std::string(NO_VALID_LOCATION)};
  }
  std::error_code error;
  // Normalised too, so that "films" and "./films" name the same folders in the index.
  const std::filesystem::path folder =
      std::filesystem::absolute(base::path_from_utf8(text), error).lexically_normal();
  // exists() also answers false when the path cannot be examined, so such a path gets the same
  // refusal as a missing one.
  if (error || !std::filesystem::exists(folder, error)) {
    return {{}, std::string(NO_VALID_LOCATION)};
  }
  if (!std::filesystem::is_directory(folder, error)) {
    return {{}, std::string(LOCATION_IS_A_FILE) + base::utf8_of(folder)};
  }
  return {folder, {}};
}

}  // namespace reelnest::batch
