/*
 * Plays the user interface for core tests: messages, questions, download windows and posted tasks
 * become entries of one ordered list, which tests read back whole or by kind. Answers and triggers
 * are set up beforehand and used up as the calls arrive, while posted tasks wait until the test
 * runs them. Download windows write to the same list through a reference, so the interface must
 * outlive them. The progress bar keeps its values apart, in its own list.
 */
#include "support/fake_user_interface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "core/base/progress_animation.h"
#include "core/base/progress_geometry.h"
#include "core/base/utf8_path.h"

namespace reelnest::test {
namespace {

// Records its updates in the interface that opened it; reports itself closed when told to.
class FakeDownloadWindow final : public base::DownloadProgressWindow {
 public:
  FakeDownloadWindow(FakeUserInterface& ui, std::optional<int> close_after)
      : ui_(ui), close_after_(close_after) {}
  // Recording in the destructor shows when the owner let the window go, also when an exception
  // unwinds past it.
  ~FakeDownloadWindow() override { ui_.record({"download_closed", "", ""}); }

  void show_progress(double percent, std::string_view percentage_text,
                     std::optional<std::string_view> speed_text) override {
    // The check precedes the count and the record, so a limit of 2 records two updates and throws
    // on the third, and 0 throws on the first. Later calls throw as well.
    if (close_after_ && updates_ >= *close_after_) {
      throw std::runtime_error("the progress window was closed");
    }
    ++updates_;
    // The percent goes into the title with six decimals, 12.5 as "12.500000"; the text joins both
    // strings with "|", with "-" for a missing speed.
    ui_.record({"download_progress", std::to_string(percent),
                std::string(percentage_text) + "|" + std::string(speed_text.value_or("-"))});
  }

 private:
  FakeUserInterface& ui_;
  std::optional<int> close_after_;
  int updates_ = 0;
};

}  // namespace

// An absent argument leaves the stored maximum or value as it was.
void FakeProgressBar::configure(std::optional<double> maximum, std::optional<double> value) {
  if (maximum) {
    maximum_ = base::stored_progress_maximum(*maximum);
  }
  if (value) {
    set(*value);
  }
}

void FakeProgressBar::set(double value) {
  value_ = value;
  shown_.push_back(value);
}

// The duration is ignored, so nothing waits. The start value is read once, before the first set
// changes it.
void FakeProgressBar::animate_to(double end_value, std::chrono::duration<double>) {
  for (const double value : base::progress_animation_values(get(), end_value)) {
    set(value);
  }
}

std::vector<std::string> FakeUserInterface::log_lines() const {
  std::vector<std::string> lines;
  for (const auto& call : calls_) {
    if (call.kind == "log") {
      lines.push_back(call.text);
    }
  }
  return lines;
}

std::vector<UiCall> FakeUserInterface::calls_of(const std::string& kind) const {
  std::vector<UiCall> found;
  for (const auto& call : calls_) {
    if (call.kind == kind) {
      found.push_back(call);
    }
  }
  return found;
}

void FakeUserInterface::run_posted_tasks() {
  // The queue is emptied before the tasks run, so a task may post another without disturbing this
  // loop; the new one waits for the next call.
  auto tasks = std::move(posted_);
  posted_.clear();
  for (auto& task : tasks) {
    task();
  }
}

void FakeUserInterface::log_message(std::string_view message) {
  record({"log", "", std::string(message)});
  // The line is already recorded and the stop requested before the action below runs, so that
  // action sees both. The stop text stays set after a match; repeating a stop request changes
  // nothing.
  if (stop_text_ && message.find(*stop_text_) != std::string_view::npos) {
    stop_.request_stop();
  }
  if (when_logged_ && message.find(when_logged_text_) != std::string_view::npos) {
    // The slot is cleared before the call, so an action that logs a matching line does not start
    // itself again, and it may register a successor.
    std::exchange(when_logged_, nullptr)();
  }
}

// There is one slot: a second call replaces an action that has not run yet. An empty text matches
// the next line, whatever it says.
void FakeUserInterface::when_logged(std::string text, std::function<void()> action) {
  when_logged_text_ = std::move(text);
  when_logged_ = std::move(action);
}

void FakeUserInterface::stop_when_logged(std::string text) {
  if (text.empty()) {
    stop_.request_stop();
    return;
  }
  stop_text_ = std::move(text);
}

base::ForAllAnswer FakeUserInterface::ask_yes_no_for_all(std::string_view title,
                                                         std::string_view text) {
  // With nothing queued, the base class handles the question, and this function leaves the
  // recording to that path.
  if (for_all_answers_.empty()) {
    return base::UserInterface::ask_yes_no_for_all(title, text);
  }
  record({"ask", std::string(title), std::string(text)});
  const base::ForAllAnswer answer = for_all_answers_.front();
  for_all_answers_.pop_front();
  return answer;
}

bool FakeUserInterface::ask_yes_no(std::string_view title, std::string_view text) {
  record({"ask", std::string(title), std::string(text)});
  // The action runs after the question is recorded but before the queue is looked at, so it can
  // still supply the answer with answer_next.
  if (while_asked_) {
    std::exchange(while_asked_, nullptr)();
  }
  if (answers_.empty()) {
    // ADD_FAILURE marks the test failed without ending it, so the caller still needs an answer and
    // gets no.
    ADD_FAILURE() << "unexpected question: " << title << " / " << text;
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

void FakeUserInterface::show_info(std::string_view title, std::string_view text) {
  record({"info", std::string(title), std::string(text)});
}

void FakeUserInterface::show_warning(std::string_view title, std::string_view text) {
  record({"warning", std::string(title), std::string(text)});
}

void FakeUserInterface::show_error(std::string_view title, std::string_view text) {
  record({"error", std::string(title), std::string(text)});
}

std::unique_ptr<base::DownloadProgressWindow> FakeUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading) {
  record({"download_window", std::string(title), std::string(heading)});
  auto window = std::make_unique<FakeDownloadWindow>(*this, close_after_);
  // The limit was copied into this window; clearing it leaves the next window without one.
  close_after_.reset();
  return window;
}

void FakeUserInterface::show_save_location(const std::filesystem::path& folder) {
  record({"save_location", "", base::utf8_of(folder)});
}

void FakeUserInterface::show_no_custom_poster() {
  record({"no_custom_poster", "", ""});
}

void FakeUserInterface::set_window_title(std::string_view title) {
  record({"title", "", std::string(title)});
}

void FakeUserInterface::open_url(std::string_view url) {
  record({"open_url", "", std::string(url)});
}

// The task is only stored, so the "post" entry marks when it was posted, not when it ran.
void FakeUserInterface::post_to_event_loop(std::function<void()> task) {
  record({"post", "", ""});
  posted_.push_back(std::move(task));
}

}  // namespace reelnest::test
