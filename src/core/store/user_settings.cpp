/*
 * Loads and saves the user settings as one whole JSON object. Loading answers an empty object when
 * there is nothing usable, so callers can look up members without checking the type first.
 * Failures here go to the debug log.
 */
#include "core/store/user_settings.h"

#include <string>

#include "core/store/atomic_file.h"
#include "core/store/unreadable_file.h"

namespace reelnest::store {

store::Json load_user_settings(const base::Context& context) {
  const auto& file = context.paths.user_settings_file;
  std::string content;
  try {
    if (!std::filesystem::exists(file)) {
      return store::Json::object();
    }
    content = store::read_whole_file(file);
  } catch (const std::exception& e) {
    context.log.debug(std::string("خطا در خواندن تنظیمات کاربر: ") + e.what());
    return store::Json::object();
  }
  try {
    store::Json settings = store::parse_json(content);
    if (settings.is_object()) {
      return settings;
    }
    // Valid JSON of another type, such as an array, does not return here; it goes on to be set
    // aside like text that fails to parse.
    context.log.debug("خطا در خواندن تنظیمات کاربر: the settings are not an object");
  } catch (const std::exception& e) {
    context.log.debug(std::string("خطا در خواندن تنظیمات کاربر: ") + e.what());
  }
  // Kept aside, so that the next save does not overwrite what the user wrote.
  set_aside_unreadable_file(context, file);
  return store::Json::object();
}

void save_user_settings(const base::Context& context, const store::Json& data) {
  // Writing another type would produce a file that the next load sets aside.
  if (!data.is_object()) {
    return;
  }
  try {
    // The folder has to exist before the file can be written into it; when it is already there,
    // this call changes nothing.
    std::filesystem::create_directories(context.paths.user_settings_file.parent_path());
    store::write_file_atomically(context.paths.user_settings_file,
                                 store::to_json_text(data, store::JsonLayout::indented));
  } catch (const std::exception& e) {
    context.log.debug(std::string("خطا در ذخیره تنظیمات کاربر: ") + e.what());
  }
}

}  // namespace reelnest::store
