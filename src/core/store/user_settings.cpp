/*
 * Loads, replaces and edits the user settings document through the data store held by the context.
 * Both writing functions catch std::exception and still return normally, whereas loading has no
 * such guard, so whatever the store throws there reaches the caller.
 */
#include "core/store/user_settings.h"

#include <string>

#include "core/store/data_store.h"

namespace reelnest::store {
namespace {

constexpr std::string_view SAVE_ERROR = "خطا در ذخیره تنظیمات کاربر: ";

}  // namespace

store::Json load_user_settings(const base::Context& context) {
  return context.store->read(USER_SETTINGS);
}

void save_user_settings(const base::Context& context, const store::Json& data) {
  // A null or an array would otherwise replace the whole settings object.
  if (!data.is_object()) {
    return;
  }
  try {
    context.store->write(USER_SETTINGS, data);
  } catch (const std::exception& e) {
    context.log.debug(std::string(SAVE_ERROR) + e.what());
  }
}

void change_user_settings(const base::Context& context,
                          const std::function<void(store::Json&)>& change) {
  try {
    context.store->update(USER_SETTINGS, [&](store::Json& settings) {
      change(settings);
      return true;
    });
  } catch (const std::exception& e) {
    context.log.debug(std::string(SAVE_ERROR) + e.what());
  }
}

}  // namespace reelnest::store
