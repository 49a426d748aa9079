/*
 * Carries the program's user interface over to plain text streams. Log lines, the save location
 * and whole progress steps go to the output stream; boxes, questions and download progress go to
 * the error stream. There is no event loop: posted tasks are collected in a list until
 * run_posted_tasks is called, and the idle and event hooks merely flush. The progress bar shares
 * the output stream with the log, so their lines appear in the order they were written.
 */
#include "console_user_interface.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <string>

#include "core/base/operation_log.h"
#include "core/base/progress_geometry.h"
#include "core/base/utf8_path.h"
#include "core/store/plain_text.h"

namespace reelnest::cli {
namespace {

constexpr double PROGRESS_LINE_STEP = 10.0;  // percent between two download lines

// Follows one download with a line on standard error every tenth of the way.
class ConsoleDownloadWindow final : public base::DownloadProgressWindow {
 public:
  explicit ConsoleDownloadWindow(std::ostream& err) : err_(err) {}

  void show_progress(double percent, std::string_view percentage_text,
                     std::optional<std::string_view> speed_text) override {
    // A call without a speed keeps the last one known, which is then printed again.
    if (speed_text) {
      speed_ = std::string(*speed_text);
    }
    // next_line_ starts at 0, so the first call prints. A call with 3 prints and sets the next
    // mark to 10, 9.9 is passed over, and 27 prints once and sets it to 30. From 100 on, every
    // call prints.
    if (percent < next_line_ && percent < 100.0) {
      return;
    }
    next_line_ = (std::floor(percent / PROGRESS_LINE_STEP) + 1.0) * PROGRESS_LINE_STEP;
    err_ << "  " << percentage_text;
    if (!speed_.empty()) {
      err_ << "  " << speed_;
    }
    err_ << '\n' << std::flush;
  }

 private:
  std::ostream& err_;
  std::string speed_;
  double next_line_ = 0.0;
};

// Changes ASCII letters only; the bytes of UTF-8 letters such as the Persian answers pass through
// unchanged.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

}  // namespace

void ConsoleProgressBar::configure(std::optional<double> maximum, std::optional<double> value) {
  // The maximum is stored first, so that a line printed by set() below already shows the new one.
  if (maximum) {
    maximum_ = base::stored_progress_maximum(*maximum);
  }
  if (value) {
    set(*value);
  }
}

void ConsoleProgressBar::set(double value) {
  value_ = value;
  const double whole = std::round(value);
  // The tolerance accepts a sum of fractional steps that ends a hair beside a whole number. 1.5
  // prints nothing, 2.0 prints 2, and zero or less prints nothing, though get() still returns the
  // value.
  if (std::abs(value - whole) > 1e-9 || whole <= 0) {
    return;
  }
  const auto step = static_cast<long long>(whole);
  if (printed_ == step) {
    return;
  }
  printed_ = step;
  out_ << "پیشرفت: " << step;
  if (maximum_) {
    out_ << '/' << static_cast<long long>(std::round(*maximum_));
  }
  out_ << '\n' << std::flush;
}

ConsoleUserInterface::ConsoleUserInterface(const base::Clock& clock, std::istream& in,
                                           std::ostream& out, std::ostream& err,
                                           std::optional<bool> answer)
    : clock_(clock), in_(in), out_(out), err_(err), answer_(answer), progress_bar_(out) {}

void ConsoleUserInterface::run_posted_tasks() {
  // The list is emptied before the tasks run, so a task that posts another adds to a fresh list
  // and does not disturb this loop. The new task waits for the next call.
  auto tasks = std::move(posted_);
  posted_.clear();
  for (auto& task : tasks) {
    task();
  }
}

void ConsoleUserInterface::log_message(std::string_view message) {
  out_ << base::format_operation_log_line(clock_.now(), message) << '\n' << std::flush;
}

void ConsoleUserInterface::process_idle_tasks() {
  out_.flush();
}

void ConsoleUserInterface::process_all_events() {
  out_.flush();
}

bool ConsoleUserInterface::ask_yes_no(std::string_view title, std::string_view text) {
  // Shown even when the answer is fixed, so the output tells which question was answered.
  show_box("?", title, text);
  if (answer_) {
    err_ << (*answer_ ? "(yes)" : "(no)") << '\n' << std::flush;
    return *answer_;
  }
  err_ << "[y/N] " << std::flush;
  std::string line;
  // At the end of input nobody can answer, so the question counts as refused.
  if (!std::getline(in_, line)) {
    err_ << "(no)\n" << std::flush;
    return false;
  }
  return is_yes_answer(line);
}

void ConsoleUserInterface::show_info(std::string_view title, std::string_view text) {
  show_box("info", title, text);
}

void ConsoleUserInterface::show_warning(std::string_view title, std::string_view text) {
  show_box("warning", title, text);
}

void ConsoleUserInterface::show_error(std::string_view title, std::string_view text) {
  show_box("error", title, text);
}

std::unique_ptr<base::DownloadProgressWindow> ConsoleUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading) {
  err_ << title << ": " << heading << '\n' << std::flush;
  return std::make_unique<ConsoleDownloadWindow>(err_);
}

void ConsoleUserInterface::show_save_location(const std::filesystem::path& folder) {
  out_ << "مسیر ذخیره: " << base::utf8_of(folder) << '\n' << std::flush;
}

void ConsoleUserInterface::open_url(std::string_view url) {
  err_ << url << '\n' << std::flush;
}

void ConsoleUserInterface::post_to_event_loop(std::function<void()> task) {
  posted_.push_back(std::move(task));
}

void ConsoleUserInterface::show_box(std::string_view kind, std::string_view title,
                                    std::string_view text) {
  // Flushing the output first keeps the box after the earlier log lines when both streams go to
  // the same terminal.
  out_.flush();
  err_ << "[" << kind << "] " << title << '\n' << text << '\n' << std::flush;
}

bool is_yes_answer(std::string_view line) {
  const std::string answer = ascii_lower(store::strip_white_space(line));
  // "YES" becomes "yes" and is accepted; an empty line matches nothing and means no, as the [y/N]
  // prompt says.
  return answer == "y" || answer == "yes" || answer == "بله" || answer == "آره";
}

}  // namespace reelnest::cli
