/*
 * Lets code on a worker thread drive the window: each call copies its arguments into a closure,
 * and `post` queues that closure for the GUI thread. Plain calls return at once, while boxes go
 * through `wait_for_box`, which blocks the worker until an answer arrives or the channel closes.
 * The progress bar keeps its value on the worker side, so reading it needs no round trip. A
 * download window is reached through a shared link that carries the window one way and the news of
 * its closing the other.
 */
#include "gui/kit/job_user_interface.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

#include "core/base/progress_geometry.h"
#include "gui/kit/box_queue.h"
#include "gui/kit/download_progress_window.h"
#include "gui/kit/gui_calls.h"
#include "gui/kit/qt_user_interface.h"

namespace reelnest::gui {
namespace {

// How long a waiting worker sleeps before it looks at the closing flag again, so a shutdown is
// noticed after about 20 ms at the latest. An answer wakes it at once.
constexpr std::chrono::milliseconds ANSWER_POLL{20};

// The window a job's download follows, shared by the job's handle and the calls queued for it.
// The window itself is made, moved and destroyed on the GUI thread only.
struct DownloadWindowLink {
  std::unique_ptr<QtDownloadProgressWindow> window;
  // Written on the GUI thread and read on the worker, hence atomic; `window` needs no such guard
  // because only queued calls use it.
  std::atomic<bool> closed{false};

  // The last owner may be the worker or a call dropped late, so the destructor can run off the GUI
  // thread. Deleting a widget there is not allowed, so the pointer is given up instead.
  ~DownloadWindowLink() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (window && (application == nullptr || QThread::currentThread() != application->thread())) {
      // The GUI is already gone; its parent window takes the dialog with it.
      static_cast<void>(window.release());
    }
  }
};

// The worker's handle to the window. It never touches the widget itself: updates and the final
// destruction are posted, so they run in the order the job made them.
class JobDownloadWindow final : public base::DownloadProgressWindow {
 public:
  JobDownloadWindow(std::function<void(std::function<void()>)> post,
                    std::shared_ptr<DownloadWindowLink> link)
      : post_(std::move(post)), link_(std::move(link)) {}

  // The queued call holds its own reference to the link, so the window is destroyed on the GUI
  // thread even though this handle is gone by then.
  ~JobDownloadWindow() override {
    post_([link = link_] { link->window.reset(); });
  }

  void show_progress(double percent, std::string_view percentage_text,
                     std::optional<std::string_view> speed_text) override {
    // The worker learns of a closed window only here, at its next update, and the exception
    // unwinds the download.
    if (link_->closed) {
      throw std::runtime_error("the download progress window was closed");
    }
    // The views may point into buffers that are gone when the queued call runs, so both texts are
    // copied first.
    std::optional<std::string> speed;
    if (speed_text) {
      speed = std::string(*speed_text);
    }
    post_([link = link_, percent, percentage = std::string(percentage_text), speed] {
      if (!link->window) {
        return;
      }
      try {
        link->window->show_progress(percent, percentage,
                                    speed ? std::optional<std::string_view>(*speed) : std::nullopt);
      } catch (const std::exception&) {
        // An exception must not escape into the event loop. It is turned into the closed flag, so
        // the worker's next update throws in its place.
        link->closed = true;
      }
    });
  }

 private:
  std::function<void(std::function<void()>)> post_;
  std::shared_ptr<DownloadWindowLink> link_;
};

}  // namespace

void JobProgressBar::configure(std::optional<double> maximum, std::optional<double> value) {
  if (maximum) {
    maximum_ = base::stored_progress_maximum(*maximum);
  }
  // An absent value leaves the remembered one alone, so changing just the maximum does not disturb
  // `get()`.
  if (value) {
    value_ = value;
  }
  post_([maximum, value](base::ProgressBar& bar) { bar.configure(maximum, value); });
}

void JobProgressBar::set(double value) {
  value_ = value;
  post_([value](base::ProgressBar& bar) { bar.set(value); });
}

void JobProgressBar::animate_to(double end_value, std::chrono::duration<double> duration) {
  // The target is stored at once: after `set(20)` and `animate_to(80, ...)`, `get()` answers 80
  // while the window's bar is still on its way.
  value_ = end_value;
  post_([end_value, duration](base::ProgressBar& bar) { bar.animate_to(end_value, duration); });
}

JobUserInterface::JobUserInterface(JobChannel channel, std::stop_source stop)
    : channel_(std::move(channel)),
      stop_(std::move(stop)),
      progress_bar_([this](std::function<void(base::ProgressBar&)> call) {
        // This closure holds `this`, so the object must stay at the address where it was built for
        // as long as its bar is used.
        post([call = std::move(call)](QtUserInterface& ui) { call(ui.progress_bar()); });
      }) {}

void JobUserInterface::post(std::function<void(QtUserInterface&)> call) const {
  // The interface pointer is copied instead of `this`, so a call still queued when the job's
  // interface is destroyed stays valid.
  channel_.calls->post([ui = channel_.window_ui, call = std::move(call)] { call(*ui); });
}

// Must run off the GUI thread: there it would block the very queue that has to show the box. The
// promise is shared because a box may still be answered after the worker stopped waiting.
bool JobUserInterface::wait_for_box(std::function<bool(QtUserInterface&)> box) const {
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> answered = answer->get_future();
  BoxQueue* boxes = channel_.boxes;
  post([boxes, box = std::move(box), answer](QtUserInterface& ui) {
    boxes->show([&ui, box] { return box(ui); }, [answer](bool yes) { answer->set_value(yes); });
  });
  // A box the GUI never shows (the window shut its jobs down first) answers no.
  while (answered.wait_for(ANSWER_POLL) != std::future_status::ready) {
    if (*channel_.closing) {
      return false;
    }
  }
  try {
    return answered.get();
  } catch (const std::future_error&) {
    return false;
  }
}

void JobUserInterface::run_posted_tasks() {
  // The list is moved out before the loop, so a task that posts another one does not change the
  // vector being walked. The new task lands in `posted_` and is not run by this call.
  auto tasks = std::move(posted_);
  posted_.clear();
  for (auto& task : tasks) {
    task();
  }
}

void JobUserInterface::log_message(std::string_view message) {
  post([line = std::string(message)](QtUserInterface& ui) { ui.log_message(line); });
}

bool JobUserInterface::ask_yes_no(std::string_view title, std::string_view text) {
  return wait_for_box([title = std::string(title), text = std::string(text)](QtUserInterface& ui) {
    return ui.ask_yes_no(title, text);
  });
}

base::ForAllAnswer JobUserInterface::ask_yes_no_for_all(std::string_view title,
                                                        std::string_view text) {
  // The answer is kept beside the box, which itself only says that it was answered.
  auto answer = std::make_shared<base::ForAllAnswer>(base::ForAllAnswer::no);
  // The box writes the answer before it returns, and the promise is fulfilled after that, so the
  // worker reads a finished value.
  const bool answered = wait_for_box(
      [answer, title = std::string(title), text = std::string(text)](QtUserInterface& ui) {
        *answer = ui.ask_yes_no_for_all(title, text);
        return true;
      });
  // After a shutdown `*answer` is not read, since the GUI thread could still be writing it.
  return answered ? *answer : base::ForAllAnswer::no;
}

void JobUserInterface::show_info(std::string_view title, std::string_view text) {
  wait_for_box([title = std::string(title), text = std::string(text)](QtUserInterface& ui) {
    ui.show_info(title, text);
    // There is nothing to choose here; the result just releases the worker once the user has
    // dismissed the box.
    return true;
  });
}

void JobUserInterface::show_warning(std::string_view title, std::string_view text) {
  wait_for_box([title = std::string(title), text = std::string(text)](QtUserInterface& ui) {
    ui.show_warning(title, text);
    return true;
  });
}

void JobUserInterface::show_error(std::string_view title, std::string_view text) {
  wait_for_box([title = std::string(title), text = std::string(text)](QtUserInterface& ui) {
    ui.show_error(title, text);
    return true;
  });
}

std::unique_ptr<base::DownloadProgressWindow> JobUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading) {
  // Returns before the window exists. Updates made in the meantime queue up behind the opening
  // call and so find the window in place.
  auto link = std::make_shared<DownloadWindowLink>();
  post([link, stop = stop_, title = std::string(title),
        heading = std::string(heading)](QtUserInterface& ui) mutable {
    // Closing or cancelling the window asks the job to stop.
    link->window = ui.open_download_progress_window(title, heading,
                                                    [weak = std::weak_ptr(link), stop]() mutable {
                                                      if (const auto alive = weak.lock()) {
                                                        // Two signals reach the job: the flag makes its next
                                                        // progress update throw, and the stop request shows
                                                        // in its stop token even if it reports no progress.
                                                        alive->closed = true;
                                                      }
                                                      stop.request_stop();
                                                    });
  });
  // The handle posts through this object, so it must be destroyed before the job's interface is.
  return std::make_unique<JobDownloadWindow>(
      [this](std::function<void()> call) {
        post([call = std::move(call)](QtUserInterface&) { call(); });
      },
      std::move(link));
}

void JobUserInterface::show_save_location(const std::filesystem::path& folder) {
  post([folder](QtUserInterface& ui) { ui.show_save_location(folder); });
}

void JobUserInterface::show_no_custom_poster() {
  post([](QtUserInterface& ui) { ui.show_no_custom_poster(); });
}

void JobUserInterface::set_window_title(std::string_view title) {
  post([title = std::string(title)](QtUserInterface& ui) { ui.set_window_title(title); });
}

void JobUserInterface::open_url(std::string_view url) {
  post([url = std::string(url)](QtUserInterface& ui) { ui.open_url(url); });
}

void JobUserInterface::post_to_event_loop(std::function<void()> task) {
  posted_.push_back(std::move(task));
}

}  // namespace reelnest::gui
