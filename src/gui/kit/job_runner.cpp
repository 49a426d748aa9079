#include "gui/kit/job_runner.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include "gui/kit/qt_user_interface.h"

namespace reelnest::gui {

struct JobRunner::Job {
  std::uint64_t id = 0;
  std::stop_source stop;
  std::unique_ptr<JobUserInterface> ui;
  std::thread thread;
};

JobRunner::JobRunner(QtUserInterface& window_ui, QObject* parent) : QObject(parent) {
  channel_.calls = &calls_;
  channel_.window_ui = &window_ui;
  channel_.boxes = &boxes_;
}

JobRunner::~JobRunner() {
  shut_down();
}

bool JobRunner::start(Work work) {
  if (running() || shut_down_) {
    return false;
  }
  foreground_ = launch(std::move(work));
  emit started();
  return true;
}

void JobRunner::start_in_background(Work work) {
  if (!shut_down_) {
    launch(std::move(work));
  }
}

void JobRunner::request_stop() {
  for (const auto& job : jobs_) {
    if (job->id == foreground_) {
      job->stop.request_stop();
    }
  }
}

std::uint64_t JobRunner::launch(Work work) {
  auto job = std::make_unique<Job>();
  job->id = next_id_++;
  job->ui = std::make_unique<JobUserInterface>(channel_, job->stop);
  const std::uint64_t id = job->id;
  JobUserInterface& ui = *job->ui;
  job->thread = std::thread([this, id, &ui, work = std::move(work)] {
    try {
      work(ui);
    } catch (const std::exception& error) {
      ui.log_message(std::string("خطای غیرمنتظره: ") + error.what());
    } catch (...) {
      ui.log_message("خطای غیرمنتظره");
    }
    ui.run_posted_tasks();
    // Queued after everything the job reported, so it reaches the window last.
    calls_.post([this, id] { end_job(id); });
  });
  jobs_.push_back(std::move(job));
  return id;
}

void JobRunner::end_job(std::uint64_t id) {
  const auto found = std::find_if(jobs_.begin(), jobs_.end(),
                                  [id](const std::unique_ptr<Job>& job) { return job->id == id; });
  if (found == jobs_.end()) {
    return;  // already waited for by shut_down
  }
  (*found)->thread.join();
  jobs_.erase(found);
  if (id == foreground_) {
    foreground_ = 0;
    emit finished();
  }
}

void JobRunner::shut_down() {
  shut_down_ = true;
  *channel_.closing = true;
  boxes_.clear();
  for (const auto& job : jobs_) {
    job->stop.request_stop();
  }
  for (const auto& job : jobs_) {
    job->thread.join();
  }
  jobs_.clear();
  foreground_ = 0;
}

}  // namespace reelnest::gui
