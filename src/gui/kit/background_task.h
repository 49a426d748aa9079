#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <utility>

// Network work of a window runs on a worker thread; its result comes back to the GUI thread by a
// queued call, and only while the window that asked for it still exists.
namespace reelnest::gui {

// Runs `task` on the GUI thread soon, if `receiver` still exists then. Callable from any thread.
inline void deliver_to_gui(const QPointer<QObject>& receiver, std::function<void()> task) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [receiver, task = std::move(task)] {
        if (receiver) {
          task();
        }
      },
      Qt::QueuedConnection);
}

// `work` on a thread of the pool, then `deliver` with its result on the GUI thread.
template <class Result>
void run_in_background(QObject& receiver, std::function<Result()> work,
                       std::function<void(const Result&)> deliver) {
  const QPointer<QObject> guard(&receiver);
  QThreadPool::globalInstance()->start(
      [guard, work = std::move(work), deliver = std::move(deliver)] {
        const Result result = work();
        deliver_to_gui(guard, [deliver, result] { deliver(result); });
      });
}

}  // namespace reelnest::gui
