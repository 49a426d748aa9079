/*
 * Queues texts under a lock and later joins them into one warning; a text stays remembered after
 * it is taken, so adding it again queues nothing.
 */
#include "core/base/user_notices.h"

#include <utility>

#include "core/base/user_interface.h"

namespace reelnest::base {

void UserNotices::add(const std::string& text) {
  const std::lock_guard lock(mutex_);
  if (told_.insert(text).second) {
    pending_.push_back(text);
  }
}

std::vector<std::string> UserNotices::take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(pending_, {});
}

void show_user_notices(UserNotices& notices, UserInterface& ui) {
  // The lock is already released when the box opens, so other threads can add texts meanwhile.
  const std::vector<std::string> texts = notices.take();
  if (texts.empty()) {
    return;
  }
  std::string text;
  for (const std::string& line : texts) {
    text += (text.empty() ? "" : "\n\n") + line;
  }
  ui.show_warning("هشدار", text);
}

}  // namespace reelnest::base
