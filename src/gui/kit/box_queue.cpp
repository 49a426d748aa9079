#include "gui/kit/box_queue.h"

namespace reelnest::gui {

void BoxQueue::show(Box box, Answered answered) {
  waiting_.emplace_back(std::move(box), std::move(answered));
  if (showing_) {
    // A box is open: its event loop brought this request; the loop below takes it next.
    return;
  }
  showing_ = true;
  while (!waiting_.empty()) {
    auto [next, reply] = std::move(waiting_.front());
    waiting_.pop_front();
    reply(next());
  }
  showing_ = false;
}

}  // namespace reelnest::gui
