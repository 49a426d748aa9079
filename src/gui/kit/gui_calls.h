#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace reelnest::gui {

// Calls that worker threads hand to the GUI thread, run there one at a time in the order they
// were posted. Each waits in this object's own queue under a std::mutex, so that what a worker
// did before posting visibly happens before the call runs: Qt's event queue is guarded by a lock
// of its own that ThreadSanitizer cannot follow in a Qt not built with it.
class GuiCalls final : public QObject {
 public:
  using QObject::QObject;

  // From any thread. Calls still waiting when the object is destroyed do not run.
  void post(std::function<void()> call);

 protected:
  // One event of type QEvent::User per posted call; no other event reaches customEvent here.
  void customEvent(QEvent* event) override;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace reelnest::gui
