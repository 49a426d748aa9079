/*
 * Answers from the stored record without asking the server; only a yes leads to check_for_updates,
 * which fetches the version afresh and may therefore offer another one.
 */
#include "core/update/update_status.h"

#include <string>

#include "core/update/interactive_check.h"
#include "core/update/update_record.h"

namespace reelnest::update {

void check_update_status(const UpdateServices& services) {
  const std::optional<store::Json> record = load_available_update(services.context);
  if (!record) {
    services.ui.show_info("وضعیت آپدیت", "برنامه بهروز است! 🎉");
    return;
  }
  const std::string new_version = record_text(*record, "new_version");
  // The version that was running when the record was made, not necessarily the one running now.
  const std::string current_version = record_text(*record, "current_version");
  const std::string text = "نسخه جدید " + new_version +
                           " در دسترس است!\n\nنسخه فعلی: " + current_version +
                           "\nنسخه جدید: " + new_version + "\n\nآیا میخواهید آپدیت را دانلود کنید؟";
  if (services.ui.ask_yes_no("آپدیت جدید 🔄", text)) {
    check_for_updates(services);
  }
}

}  // namespace reelnest::update
