/*
 * Shows the post text of the last title in an editable area and lets the user copy it, send it to
 * a Telegram channel or open the title's folder. A status button stores its line and rebuilds the
 * text from the application state, which drops edits; each text change then refreshes the length
 * counter. Copying and sending both start from what the area shows. Sending hands a job to the
 * posting queue, whose callbacks report back through the window's status label. The window keeps a
 * reference to the state and dereferences its title record freely, so `show_movie_info_window`
 * checks that record before building anything.
 */
#include "gui/sharing/share_window.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "core/app/settings.h"
#include "core/base/utf8_path.h"
#include "core/batch/title_markers.h"
#include "core/sharing/social_post.h"
#include "core/store/user_settings.h"
#include "core/telegram/post_text_split.h"
#include "core/telegram/telegram_settings.h"
#include "core/telegram/utf16_text.h"
#include "gui/kit/background_task.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/info_window.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/widget_kit.h"
#include "gui/kit/window_parts.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

// One row of the status table, turned into a button by `build_status_area`.
struct StatusButton {
  const char* caption;
  // A style name for `create_rounded_button`, which picks the button's colour role.
  const char* style;
  bool series_only;
};

// Each caption is both the button's text and the status line handed to the post formatter, so
// rewording one changes both.
constexpr StatusButton STATUS_BUTTONS[] = {
    {"🌟 پیشنهادی", "info", false},
    {"✨ جدید", "success", false},
    {"🆕 قسمت جدید", "primary", false},
    {"📢 قسمت جدید منتشر شد!", "warning", true},
    {"🎙️ دوبله شد", "secondary", false},
};

// Needs `last_movie_info` to hold a record. A missing or non-string "media_type" counts as not a
// series.
bool is_series(const app::AppState& state) {
  const store::Json& info = *state.last_movie_info;
  const auto type = info.find("media_type");
  return type != info.end() && type->is_string() && type->get<std::string>() == "tv";
}

// The path member `key` of the last title's record, when it names something on disk.
std::optional<std::filesystem::path> existing_path(const app::AppState& state, const char* key,
                                                   bool folder) {
  // The member must be a non-empty string and the path must be of the kind asked for. With
  // `folder` true, a path to a regular file therefore gives nullopt.
  const store::Json& info = *state.last_movie_info;
  const auto member = info.find(key);
  if (member == info.end() || !member->is_string() || member->get<std::string>().empty()) {
    return std::nullopt;
  }
  std::filesystem::path path = base::path_from_utf8(member->get<std::string>());
  // The error_code overloads report a failed lookup as false instead of throwing, so an unreadable
  // path ends up as nullopt too.
  std::error_code error;
  const bool exists = folder ? std::filesystem::is_directory(path, error)
                             : std::filesystem::is_regular_file(path, error);
  return exists ? std::optional(path) : std::nullopt;
}

// The title's IMDb code, from the marker of its folder.
std::string imdb_code_of(const app::AppState& state) {
  // The folder in the title's record comes first; the state's last folder is used only when the
  // recorded one is absent or no longer a directory. With no folder, or no marker in it, the code
  // is an empty string.
  std::optional<std::filesystem::path> folder = existing_path(state, "poster_folder", true);
  if (!folder) {
    folder = state.last_movie_folder;
  }
  return folder ? batch::read_marker(*folder, batch::IMDB_ID_MARKER).value_or("") : "";
}

}  // namespace

// Builds the widgets but leaves the text area empty; `update_display_text` must run afterwards to
// fill it. `state`, `dialogs` and `telegram` are not owned and must outlive the window.
ShareWindow::ShareWindow(QWidget& parent, DialogProvider& dialogs, const app::AppState& state,
                         TelegramPosting* telegram)
    : QDialog(&parent), dialogs_(dialogs), state_(state), telegram_(telegram) {
  setObjectName(QStringLiteral("share_window"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("📋 اطلاعات فیلم برای اشتراکگذاری"));
  resize(720, 780);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);
  QFrame* header = make_card(this, QStringLiteral("share_header"), 10);
  QLabel* heading = make_label(header, QStringLiteral("📋 اطلاعات فیلم"), 16, true, "#2c3e50");
  heading->setContentsMargins(0, 6, 0, 6);
  heading->setAlignment(Qt::AlignCenter);
  header->layout()->addWidget(heading);
  layout->addWidget(header);
  layout->addSpacing(12);

  QFrame* main = make_card(this, QStringLiteral("share_main"), 10);
  // The cast relies on `make_card` giving its frame a QVBoxLayout; a different layout there would
  // make it invalid. The typed pointer is needed for `addSpacing` and stretch factors.
  auto* main_layout = static_cast<QVBoxLayout*>(main->layout());
  main_layout->addWidget(build_status_area(main));
  main_layout->addSpacing(12 + 6);

  QFrame* text_frame = make_card(main, QStringLiteral("share_text_frame"), 10);
  // The text area has to exist before `build_telegram_row` runs, because that method connects to
  // its signal and reads its text for the first count.
  text_ = new QPlainTextEdit(text_frame);
  text_->setObjectName(QStringLiteral("share_text"));
  text_->setAccessibleName(QStringLiteral("متن پست"));
  text_->setFont(ui_font(12));
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->document()->setDocumentMargin(15);
  set_right_to_left_lines(*text_);
  text_frame->layout()->addWidget(text_);
  main_layout->addWidget(text_frame, 1);
  main_layout->addSpacing(6);
  main_layout->addWidget(build_telegram_row(main));
  main_layout->addSpacing(12);
  main_layout->addWidget(build_action_row(main));
  layout->addWidget(main, 1);
}

QWidget* ShareWindow::build_status_area(QWidget* parent) {
  QFrame* area = make_modern_frame(parent, QStringLiteral("status_area"));
  auto* layout = static_cast<QVBoxLayout*>(area->layout());
  layout->addWidget(
      make_label(area, QStringLiteral("🔖 انتخاب پیام وضعیت (اختیاری):"), 12, true, "#2c3e50"), 0,
      Qt::AlignLeft);
  layout->addSpacing(8);

  QFrame* row_frame = make_modern_frame(area, QStringLiteral("status_buttons"));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  // The frame already has a vertical layout from `make_modern_frame`, and a widget holds only one,
  // so the horizontal row is nested inside it.
  static_cast<QVBoxLayout*>(row_frame->layout())->addLayout(row);
  const WidgetKit kit = configure_rounded_widgets();
  const bool series = is_series(state_);
  // A series gets all five table buttons; any other title gets four, without the `series_only`
  // one.
  for (const StatusButton& button : STATUS_BUTTONS) {
    if (button.series_only && !series) {
      continue;
    }
    // The lambda below keeps its own copy of this string, as it runs long after the loop has
    // ended.
    const QString caption = QString::fromUtf8(button.caption);
    QPushButton* made = kit.create_rounded_button(
        row_frame, caption, [this, caption] { set_status(caption); },
        QString::fromLatin1(button.style));
    made->setObjectName(QStringLiteral("status_button"));
    row->addWidget(made);
  }
  auto* clear = new QPushButton(QStringLiteral("🗑 پاک کردن"), row_frame);
  clear->setObjectName(QStringLiteral("clear_status_button"));
  clear->setFont(ui_font(11));
  clear->setCursor(Qt::PointingHandCursor);
  set_right_to_left(*clear);
  clear->setFlat(true);
  clear->setStyleSheet(QStringLiteral(
      "QPushButton { background: #5d6d6e; color: white; border: none; padding: 8px 15px; }"
      "QPushButton:pressed { background: #4d5a5b; color: white; }"
      "QPushButton:disabled { background: #a0a8b0; color: #eef0f2; }"));
  // An empty status takes the line out again by the same route as the other buttons, so it also
  // rebuilds the text and drops edits.
  connect(clear, &QPushButton::clicked, this, [this] { set_status(QString()); });
  row->addWidget(clear);
  row->addStretch(1);
  layout->addWidget(row_frame);
  return area;
}

QWidget* ShareWindow::build_action_row(QWidget* parent) {
  QFrame* row_frame = make_modern_frame(parent, QStringLiteral("share_actions"));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  static_cast<QVBoxLayout*>(row_frame->layout())->addLayout(row);
  const WidgetKit kit = configure_rounded_widgets();
  QPushButton* close_button = kit.create_rounded_button(
      row_frame, QStringLiteral("❌ بستن"), [this] { close(); }, QStringLiteral("secondary"));
  close_button->setObjectName(QStringLiteral("close_button"));
  QPushButton* open_folder = kit.create_rounded_button(
      row_frame, QStringLiteral("📁 باز کردن پوشه فیلم"), [this] { share_to_whatsapp(); },
      QStringLiteral("primary"));
  open_folder->setObjectName(QStringLiteral("open_folder_button"));
  QPushButton* copy = kit.create_rounded_button(
      row_frame, QStringLiteral("📋 کپی همه"), [this] { copy_to_clipboard_wrapper(); },
      QStringLiteral("success"));
  copy->setObjectName(QStringLiteral("copy_all_button"));
  row->addWidget(close_button);
  row->addStretch(1);
  row->addWidget(open_folder);
  row->addWidget(copy);
  row->addSpacing(10);
  return row_frame;
}

QWidget* ShareWindow::build_telegram_row(QWidget* parent) {
  QFrame* row_frame = make_modern_frame(parent, QStringLiteral("telegram_row"));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  static_cast<QVBoxLayout*>(row_frame->layout())->addLayout(row);
  const WidgetKit kit = configure_rounded_widgets();
  send_ = kit.create_rounded_button(
      row_frame, QStringLiteral("📤 ارسال به کانال تلگرام"), [this] { send_to_telegram(); },
      QStringLiteral("info"));
  send_->setObjectName(QStringLiteral("send_to_telegram_button"));
  // Stays off for the window's whole life when there is no posting service, since only a finished
  // job turns it on again.
  send_->setEnabled(telegram_ != nullptr);
  counter_ = make_label(row_frame, QString(), 11, true, "#2c3e50");
  counter_->setObjectName(QStringLiteral("caption_counter"));
  counter_->setToolTip(
      QStringLiteral("طول متن به شمارش تلگرام؛ متن بلندتر از حد، در پاسخ به پست ادامه مییابد"));
  send_status_ = make_label(row_frame, QString(), 10, false, "#2c3e50");
  send_status_->setObjectName(QStringLiteral("send_status"));
  send_status_->setWordWrap(true);
  // The label renders HTML so that a sent post can be shown as a clickable link. Text from outside
  // must therefore be escaped before it reaches `show_send_status`.
  send_status_->setTextFormat(Qt::RichText);
  send_status_->setOpenExternalLinks(true);
  row->addWidget(counter_);
  row->addWidget(send_status_, 1);
  row->addWidget(send_);
  // The signal fires for typing and for text set by the program alike, so `update_display_text`
  // needs no counter call of its own. The direct call below gives the label its first value.
  connect(text_, &QPlainTextEdit::textChanged, this, [this] { update_counter(); });
  update_counter();
  return row_frame;
}

void ShareWindow::update_counter() {
  // Telegram measures text in UTF-16 code units, so a character beyond the basic plane counts as
  // two: "📋ab" has length 4, not 3.
  const std::size_t length = base::utf16_length(text_->toPlainText().toStdString());
  // Only the presence of images matters here, so the code and the text are left empty.
  const telegram::TitlePost post =
      telegram::title_post_of(*state_.last_movie_info, "", std::string());
  const bool with_image = post.poster || post.info_poster;
  // A post with either image carries its text as a caption, which has a limit of its own; a post
  // without images is a plain message.
  const std::size_t limit = with_image ? telegram::CAPTION_LIMIT : telegram::MESSAGE_LIMIT;
  // The count is a left-to-right run inside the right-to-left window.
  counter_->setText(QString::fromStdString(
      "\u2066" + telegram::persian_number(static_cast<long long>(length)) + " / " +
      telegram::persian_number(static_cast<long long>(limit)) + "\u2069"));
  // A text of exactly the limit keeps the normal colour; one unit more switches the label to the
  // error role.
  set_label_colour(*counter_, length > limit ? "#c0392b" : "#2c3e50");
}

// `text` is read as HTML, and `colour` should be one of the strings in the colour role table,
// since any other falls back to the body role.
void ShareWindow::show_send_status(const QString& text, const char* colour) {
  send_status_->setText(text);
  set_label_colour(*send_status_, colour);
}

void ShareWindow::send_to_telegram() {
  // The method is public, so it can be reached without the button that a missing service disables.
  if (telegram_ == nullptr) {
    return;
  }
  const base::Context& context = telegram_->context();
  // The target is worked out on every send, from settings loaded at that moment, not kept from
  // when the window opened.
  telegram::TelegramTarget target =
      telegram::telegram_target(context, app::resolve_settings(store::load_user_settings(context)));
  if (target.connection.token.empty() || target.chat_id.empty()) {
    show_send_status(
        QStringLiteral(
            "❌ ربات یا کانال تلگرام تنظیم نشده است؛ از منوی «اشتراک» "
            "گزینه «⚙️ تنظیمات کانال تلگرام…» را باز "
            "کنید."),
        "#c0392b");
    return;
  }
  const std::string code = imdb_code_of(state_);
  // The question is asked only when the record has this code for this very channel. Declining
  // returns before a job is made, leaving the button and status as they were.
  if (telegram_->record().find(code, target.chat_id) &&
      !dialogs_.ask_yes_no(this, QStringLiteral("ارسال دوباره"),
                           QStringLiteral("این عنوان قبلاً در کانال ارسال شده است. دوباره ارسال "
                                          "شود؟"))) {
    return;
  }
  telegram::PostJob job;
  // `target` is moved from here, so the checks that read its token and chat id have to come
  // earlier.
  job.target = std::move(target);
  // The job takes its own copy of the text, edits included; typing after this point does not
  // change what is sent.
  job.post =
      telegram::title_post_of(*state_.last_movie_info, code, text_->toPlainText().toStdString());
  job.repost = true;  // the question above was the check
  // The window deletes itself on close, possibly while its job is still waiting or running. The
  // QPointer becomes null at that moment, and both callbacks pass it to `deliver_to_gui` with the
  // work that touches `this`.
  const QPointer<QObject> guard(this);
  job.status = [this, guard](const std::string& line) {
    deliver_to_gui(guard, [this, line] {
      // Escaping keeps the line literal in the rich-text label: "a<b" becomes "a&lt;b" rather than
      // the start of a tag.
      show_send_status(QString::fromStdString(line).toHtmlEscaped(), "#d35400");
    });
  };
  job.done = [this, guard](const telegram::PostReport& report) {
    deliver_to_gui(guard, [this, report] {
      // Done before looking at the result, so the user can send again after a failure as well as
      // after a success.
      send_->setEnabled(true);
      if (report.result == telegram::PostResult::posted) {
        // The escaped link fills both places of %1, the address and the visible text. A report
        // without a link gets the plain sentence instead.
        const QString link = QString::fromStdString(report.sent.link).toHtmlEscaped();
        show_send_status(
            link.isEmpty() ? QStringLiteral("✅ در کانال ارسال شد.")
                           : QStringLiteral("✅ در کانال ارسال شد: <a href=\"%1\">%1</a>").arg(link),
            "#1e8449");
      } else {
        show_send_status(
            QStringLiteral("❌ %1").arg(QString::fromStdString(report.detail).toHtmlEscaped()),
            "#c0392b");
      }
    });
  };
  // Blocks a second press while the job is pending; the `done` callback lifts the block.
  send_->setEnabled(false);
  show_send_status(QStringLiteral("⏳ در حال ارسال به کانال تلگرام..."), "#2c3e50");
  telegram_->queue().enqueue(std::move(job));
}

// The line is kept in a member, so a later `update_display_text` call still includes it.
void ShareWindow::set_status(const QString& status) {
  status_message_ = status;
  update_display_text();
}

void ShareWindow::update_display_text() {
  text_->setReadOnly(false);
  text_->clear();
  // Reads the state anew on each call. This exact text is kept apart from the widget because
  // `toPlainText` does not give every character back unchanged.
  post_text_ = QString::fromStdString(sharing::format_last_movie_for_social(
      state_.last_movie_info, state_.links, status_message_.toStdString()));
  text_->setPlainText(post_text_);
  // The text area shows NBSP as a space and U+2028/U+2029 as line breaks; what it shows is
  // remembered to tell whether the user has edited it since.
  shown_text_ = text_->toPlainText();
  // The whole text selected, so the platform's copy shortcut takes all of it.
  text_->selectAll();
}

void ShareWindow::copy_to_clipboard_wrapper() {
  // The post as made, unless the user has edited it in the text area.
  const QString shown = text_->toPlainText();
  // For a post holding "A", a no-break space and "B", the area returns an ordinary space.
  // Unedited, the comparison matches and the no-break space is copied; after an edit, the area's
  // own version is copied with the plain space.
  const QString text = shown == shown_text_ ? post_text_ : shown;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard != nullptr) {
    clipboard->setText(text);
  }
  // `setText` returns nothing, so reading the clipboard back is how a refusal is noticed. A null
  // clipboard is tested first and leads to the same message.
  if (clipboard == nullptr || clipboard->text() != text) {
    dialogs_.show_message(
        this, MessageKind::error, QStringLiteral("خطا"),
        QStringLiteral("❌ خطا در کپی کردن: %1").arg(QStringLiteral("کلیپبورد متن را نپذیرفت")));
  }
}

void ShareWindow::share_to_whatsapp() {
  // The poster file must still be on disk, not merely be named in the record; otherwise the user
  // is told to download the title first.
  if (!existing_path(state_, "poster_path", false)) {
    dialogs_.show_message(
        this, MessageKind::warning, QStringLiteral("هشدار"),
        QStringLiteral(
            "⚠️ مسیر پوستر یافت نشد. لطفاً ابتدا فیلم را "
            "دانلود "
            "کنید."));
    return;
  }
  const std::optional<std::filesystem::path> folder = existing_path(state_, "poster_folder", true);
  if (!folder) {
    return;
  }
  const QString folder_text = QString::fromStdString(base::utf8_of(*folder));
  // `openUrl` returns false when the desktop could not open the folder, and the message then names
  // the path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder_text))) {
    dialogs_.show_message(this, MessageKind::error, QStringLiteral("خطا"),
                          QStringLiteral("باز کردن پوشه ممکن نشد: %1").arg(folder_text));
  }
}

ShareWindow* show_movie_info_window(QWidget& parent, DialogProvider& dialogs,
                                    const app::AppState& state, TelegramPosting* telegram) {
  // This check is what lets the window dereference `last_movie_info` without testing it. The
  // record must also stay set while the window is open, because the counter, the rebuild and the
  // send read it again.
  if (!state.last_movie_info || state.last_movie_info->empty()) {
    dialogs.show_message(&parent, MessageKind::info, QStringLiteral("اطلاعات"),
                         QStringLiteral("لطفاً ابتدا یک فیلم را پردازش کنید."));
    return nullptr;
  }
  auto* window = new ShareWindow(parent, dialogs, state, telegram);
  // Fills the text before the window is shown, which the constructor does not do.
  window->update_display_text();
  open_modal(*window);
  // The rebuild left the whole text selected, so with the focus here the copy shortcut works at
  // once.
  window->text_area().setFocus();
  return window;
}

}  // namespace reelnest::gui
