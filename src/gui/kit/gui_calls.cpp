#include "gui/kit/gui_calls.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace reelnest::gui {

void GuiCalls::post(std::function<void()> call) {
  // The event is made before the call is queued, so that the GUI thread's taking of the call
  // also orders the event's making before its deletion there.
  auto* wake = new QEvent(QEvent::User);
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(call));
  }
  QCoreApplication::postEvent(this, wake);
}

void GuiCalls::customEvent(QEvent*) {
  std::function<void()> call;
  {
    const std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
      return;
    }
    call = std::move(waiting_.front());
    waiting_.pop_front();
  }
  call();
}

}  // namespace reelnest::gui
