#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace reelnest::gui {

// The boxes and questions that jobs raise, one at a time on the GUI thread: a box asked for
// while another is open waits until that one is closed.
class BoxQueue {
 public:
  // Shows the box and answers (yes / no; a plain box answers yes).
  using Box = std::function<bool()>;
  using Answered = std::function<void(bool)>;

  // Shows `box` now, or after the boxes before it; `answered` then receives its answer.
  void show(Box box, Answered answered);
  // Forgets the boxes still waiting, unanswered.
  void clear() { waiting_.clear(); }

 private:
  std::deque<std::pair<Box, Answered>> waiting_;
  bool showing_ = false;
};

}  // namespace reelnest::gui
