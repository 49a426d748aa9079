/*
 * Passes the core's requests on to Qt: log lines, the progress bar and labels go to the window,
 * questions and messages to the dialog provider with the window's widget as parent. UTF-8 views
 * become QString on the way to boxes and titles, while log text goes on as it came. Only
 * references are held, so the window and the provider must outlive this object.
 */
#include "gui/kit/qt_user_interface.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include "core/base/utf8_path.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/download_progress_window.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/user_interface_window.h"

namespace reelnest::gui {
namespace {

// The length goes along because a string_view need not end in a null byte. The QString holds its
// own copy, so it stays valid after the view's text is gone.
QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtUserInterface::QtUserInterface(UserInterfaceWindow& window, DialogProvider& dialogs)
    : window_(window), dialogs_(dialogs) {}

void QtUserInterface::log_message(std::string_view message) {
  window_.log_message(message);
}

bool QtUserInterface::ask_yes_no(std::string_view title, std::string_view text) {
  return dialogs_.ask_yes_no(&window_.widget(), text_of(title), text_of(text));
}

void QtUserInterface::show_info(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_.widget(), MessageKind::info, text_of(title), text_of(text));
}

void QtUserInterface::show_warning(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_.widget(), MessageKind::warning, text_of(title), text_of(text));
}

void QtUserInterface::show_error(std::string_view title, std::string_view text) {
  dialogs_.show_message(&window_.widget(), MessageKind::error, text_of(title), text_of(text));
}

base::ForAllAnswer QtUserInterface::ask_yes_no_for_all(std::string_view title,
                                                       std::string_view text) {
  return dialogs_.ask_yes_no_for_all(&window_.widget(), text_of(title), text_of(text));
}

base::ProgressBar& QtUserInterface::progress_bar() {
  return window_.progress_bar();
}

std::unique_ptr<base::DownloadProgressWindow> QtUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading) {
  // The caller owns the window. No cancel callback is attached here, unlike in the overload below.
  return std::make_unique<QtDownloadProgressWindow>(&window_.widget(), text_of(title),
                                                    text_of(heading));
}

std::unique_ptr<QtDownloadProgressWindow> QtUserInterface::open_download_progress_window(
    std::string_view title, std::string_view heading, std::function<void()> on_cancel) {
  auto window = std::make_unique<QtDownloadProgressWindow>(&window_.widget(), text_of(title),
                                                           text_of(heading));
  // The window keeps the callback, so whatever it captures must live as long as the window can
  // call it.
  window->offer_cancel(std::move(on_cancel));
  return window;
}

void QtUserInterface::show_save_location(const std::filesystem::path& folder) {
  // The path travels as UTF-8 because that is the encoding fromStdString() expects.
  window_.show_save_location(QString::fromStdString(base::utf8_of(folder)));
}

void QtUserInterface::show_no_custom_poster() {
  window_.show_no_custom_poster();
}

void QtUserInterface::set_window_title(std::string_view title) {
  window_.widget().setWindowTitle(text_of(title));
}

void QtUserInterface::open_url(std::string_view url) {
  QDesktopServices::openUrl(QUrl(text_of(url)));
}

void QtUserInterface::post_to_event_loop(std::function<void()> task) {
  // A zero timer runs the task when control is back in the event loop, not inside this call. The
  // widget is the timer's context: if it is destroyed first, the task is dropped.
  QTimer::singleShot(0, &window_.widget(), std::move(task));
}

}  // namespace reelnest::gui
