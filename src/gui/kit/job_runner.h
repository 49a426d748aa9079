#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>

#include "gui/kit/box_queue.h"
#include "gui/kit/gui_calls.h"
#include "gui/kit/job_user_interface.h"

namespace reelnest::gui {

class QtUserInterface;

// The worker threads of the window. A job is a function that gets its own user interface
// (calls handed to the GUI thread, its own stop token) and runs on a thread of its own. The
// window has at most one foreground job at a time (a batch, a direct download, an update check
// or download); background jobs (the silent update check, the advertisement) run beside it.
class JobRunner : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<void(base::UserInterface& ui)>;

  explicit JobRunner(QtUserInterface& window_ui, QObject* parent = nullptr);
  ~JobRunner() override;

  // Starts `work` as the foreground job and emits started() before it returns; false (and
  // nothing started) while another foreground job runs.
  bool start(Work work);
  // Starts `work` beside whatever runs.
  void start_in_background(Work work);

  bool running() const { return foreground_ != 0; }
  // Asks the foreground job to stop at its next safe point.
  void request_stop();
  // Asks every job to stop and waits for each to end; boxes they still wait for answer no.
  // No job starts afterwards.
  void shut_down();
  // Jobs of any kind not yet ended.
  std::size_t job_count() const { return jobs_.size(); }
  // Runs `call` on the GUI thread soon, after the calls posted before it; from any thread.
  void post_to_window(std::function<void()> call) { calls_.post(std::move(call)); }

 signals:
  void started();
  // The foreground job has ended and everything it reported has reached the window.
  void finished();

 private:
  struct Job;
  std::uint64_t launch(Work work);
  void end_job(std::uint64_t id);

  GuiCalls calls_;
  JobChannel channel_;
  BoxQueue boxes_;
  std::list<std::unique_ptr<Job>> jobs_;
  std::uint64_t next_id_ = 1;
  std::uint64_t foreground_ = 0;
  bool shut_down_ = false;
};

}  // namespace reelnest::gui
