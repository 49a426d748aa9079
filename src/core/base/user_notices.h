#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace reelnest::base {

class UserInterface;

// What the user must be told of although it happened where no user interface is reached: a kept
// file that was unreadable and set aside while it was read. Filled from any thread; whoever
// drives the program shows the texts between its operations. Each text is told once per program
// run.
class UserNotices {
 public:
  void add(const std::string& text);
  // The texts not taken yet, oldest first.
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> pending_;
  std::set<std::string> told_;
};

// Shows the pending texts in one warning box, if there are any.
void show_user_notices(UserNotices& notices, UserInterface& ui);

}  // namespace reelnest::base
