/*
 * Carries the core's requests to the main window, its cards and the dialog provider, turning UTF-8
 * text into QString on the way. It keeps no state beyond two references, so the window and the
 * dialog provider must outlive it.
 */
#include "gui/app/qt_user_interface.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include "core/base/utf8_path.h"
#include "gui/app/custom_poster_card.h"
#include "gui/app/dialog_provider.h"
#include "gui/app/download_progress_window.h"
#include "gui/app/main_window.h"
#include "gui/app/rounded_progress_bar.h"
#include "gui/app/save_card.h"

namespace reelnest::gui {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Input events stay queued for a later pass, so a click cannot start a handler in the middle of
// the caller's work.
void process_pending_idle_tasks() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QtUserInterface::QtUserInterface(MainWindow& window, DialogProvider& dialogs)
    : window_(window), dialogs_(dialogs) {}

void QtUserInterface::log_message(std::string_view message) {
  window_.log_message(message);
}

void QtUserInterface::process_idle_tasks() {
  process_pending_idle_tasks();
}

// Unlike process_idle_tasks, this also delivers clicks and keys, so their handlers may run before
// the call returns and change state the caller is using.
void QtUserInterface::process_all_events() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtUserInterface::ask_yes_no(std::string_view title, std::string_view text) {
  return dialogs_.ask_yes_no(&window_, text_of(title), text_of(text));
}

void QtUserInterface::show_info(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_, MessageKind::info, text_of(title), text_of(text));
}

void QtUserInterface::show_warning(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_, MessageKind::warning, text_of(title), text_of(text));
}

void QtUserInterface::show_error(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_, MessageKind::error, text_of(title), text_of(text));
}

base::ProgressBar& QtUserInterface::progress_bar() {
  return window_.progress_bar();
}

std::unique_ptr<base::DownloadProgressWindow> QtUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading) {
  return std::make_unique<QtDownloadProgressWindow>(&window_, text_of(title), text_of(heading));
}

// The path travels as UTF-8, so Persian folder names survive. Only the label changes; the text of
// the entry stays as it was.
void QtUserInterface::show_save_location(const std::filesystem::path& folder) {
  window_.save_card().show_save_location(QString::fromStdString(base::utf8_of(folder)));
}

void QtUserInterface::show_no_custom_poster() {
  window_.custom_poster_card().show_no_custom_poster();
}

void QtUserInterface::set_window_title(std::string_view title) {
  window_.setWindowTitle(text_of(title));
}

void QtUserInterface::open_url(std::string_view url) {
  QDesktopServices::openUrl(QUrl(text_of(url)));
}

// A zero timer queues the task instead of running it here. With the window as its context object,
// a task still waiting when the window is destroyed is dropped.
void QtUserInterface::post_to_event_loop(std::function<void()> task) {
  QTimer::singleShot(0, &window_, std::move(task));
}

}  // namespace reelnest::gui
