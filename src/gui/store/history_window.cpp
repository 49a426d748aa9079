/*
 * Shows the stored history as numbered rows, from which one title can go back into the link list,
 * be deleted or be posted, or the whole history be cleared. show_history_window loads the file and
 * builds the window only for a non-empty array. The constructor fills list_ from history_ in
 * order, so a row is also an index into history_, and the handlers for a single title get it from
 * selected_entry. history_ is a snapshot: deleting and clearing change the store and then close
 * the window instead of editing its rows.
 */
#include "gui/store/history_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <string>

#include "core/store/data_store.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/info_window.h"
#include "gui/kit/link_list.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/theme_colours.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {
namespace {

constexpr const char* IMDB_TITLE_PAGE = "https://www.imdb.com/title/%1/";

// A member's text; numbers (a year stored as a number) are shown as written.
QString member_text(const store::Json& entry, const char* key) {
  // An entry that is not an object, a missing member and a null one all read as empty text, so
  // callers need only test for that.
  if (!entry.is_object()) {
    return {};
  }
  const auto member = entry.find(key);
  if (member == entry.end() || member->is_null()) {
    return {};
  }
  // A string is taken out directly because dump() would keep its quotes; the number 1999 becomes
  // "1999" through dump().
  return QString::fromStdString(member->is_string() ? member->get<std::string>() : member->dump());
}

QPushButton* make_history_button(QWidget* parent, const QString& text, const char* colour,
                                 bool bold) {
  auto* button = new QPushButton(text, parent);
  button->setFont(ui_font(11, bold));
  button->setCursor(Qt::PointingHandCursor);
  set_right_to_left(*button);
  // Return in the window must not press a button (the first one would close the window).
  button->setAutoDefault(false);
  button->setFlat(true);
  // White on each colour reads at 4.5 : 1 and more; a disabled button fades.
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                       " padding: 10px 20px; }"
                                       "QPushButton:disabled { background: #a0a8b0; }")
                            .arg(QString::fromLatin1(colour)));
  return button;
}

// The link list row a title goes into: the first blank one, else a new one at the end.
QLineEdit& first_blank_row(LinkList& links) {
  // A row holding only spaces counts as blank, and its text is then replaced.
  for (const RoundedEntry& row : links.url_entries()) {
    if (row.entry->text().trimmed().isEmpty()) {
      return *row.entry;
    }
  }
  return links.add_url_field();
}

}  // namespace

QString history_row_text(int number, const store::Json& entry) {
  // Only a missing or null title_fa gets the placeholder word; an empty string stays an empty
  // title. The other parts are simply left out when empty.
  const bool has_title =
      entry.is_object() && entry.contains("title_fa") && !entry["title_fa"].is_null();
  QString row = QStringLiteral("%1. %2").arg(number).arg(has_title ? member_text(entry, "title_fa")
                                                                   : QStringLiteral("نامشخص"));
  // Each part is formatted on its own and then appended, so a percent sign in a title is not taken
  // for a place marker. Number 3 with title "A", no English title, year 1999 and no date gives "3.
  // A [1999]".
  if (const QString english = member_text(entry, "title_en"); !english.isEmpty()) {
    row += QStringLiteral(" (%1)").arg(english);
  }
  if (const QString year = member_text(entry, "year"); !year.isEmpty()) {
    row += QStringLiteral(" [%1]").arg(year);
  }
  if (const QString date = member_text(entry, "date"); !date.isEmpty()) {
    row += QStringLiteral(" - %1").arg(date);
  }
  return row;
}

HistoryWindow::HistoryWindow(const HistoryServices& services, store::Json history)
    : QDialog(&services.parent), services_(services), history_(std::move(history)) {
  setObjectName(QStringLiteral("history_window"));
  // close() therefore ends the life of this object once control is back in the event loop; no
  // pointer to the window may be kept past that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("📜 تاریخچه فیلمها"));
  resize(800, 600);
  // The window is modal: the theme cannot change while it is open.
  const ThemeColours& theme = colours_of(theme_of(services.parent));
  const auto c = [](const char* colour) { return QString::fromLatin1(colour); };
  // The selectors find their widgets by object name, so renaming a widget below without changing
  // its rule loses its colours. The seven arguments fill %1 to %7 by position.
  setStyleSheet(
      QStringLiteral("QDialog#history_window, QWidget#history_main { background: %1; }"
                     "QWidget#history_header { background: #34495e; }"
                     "QLabel#history_heading { background: #34495e; color: white; }"
                     "QFrame#history_list_frame { background: %2; border: 1px solid %3; }"
                     "QListWidget#history_list { background: %4; color: %5; border: none; }"
                     "QListWidget#history_list::item:selected { background: %6; color: %7; }")
          .arg(c(theme.window), c(theme.card), c(theme.entry_border), c(theme.entry_background),
               c(theme.entry_text), c(theme.selection), c(theme.selected_text)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("history_header"));
  header->setMinimumHeight(50);
  auto* header_layout = new QVBoxLayout(header);
  header_layout->setContentsMargins(0, 12, 0, 12);
  auto* heading = new QLabel(QStringLiteral("📜 تاریخچه فیلمها"), header);
  heading->setObjectName(QStringLiteral("history_heading"));
  heading->setFont(ui_font(16, true));
  heading->setAlignment(Qt::AlignCenter);
  header_layout->addWidget(heading);
  layout->addWidget(header);

  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("history_main"));
  auto* main_layout = new QVBoxLayout(main);
  main_layout->setContentsMargins(15, 15, 15, 15);
  main_layout->setSpacing(0);
  auto* list_frame = new QFrame(main);
  list_frame->setObjectName(QStringLiteral("history_list_frame"));
  auto* list_layout = new QVBoxLayout(list_frame);
  list_layout->setContentsMargins(10, 10, 10, 10);
  list_ = new QListWidget(list_frame);
  list_->setObjectName(QStringLiteral("history_list"));
  list_->setAccessibleName(QStringLiteral("تاریخچه فیلمها"));
  list_->setFont(ui_font(11));
  // The handlers work on one row at a time, which single selection guarantees.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setFrameShape(QFrame::NoFrame);
  // Numbers shown start at 1 while rows start at 0: the entry shown as "1." is history_[0].
  // Sorting or filtering the list would break this match, on which the handlers rely.
  int number = 1;
  for (const store::Json& entry : history_) {
    list_->addItem(history_row_text(number++, entry));
  }
  list_layout->addWidget(list_);
  main_layout->addWidget(list_frame, 1);
  main_layout->addSpacing(15);

  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  QPushButton* close = make_history_button(main, QStringLiteral("❌ بستن"), "#5d6d6e", false);
  close->setObjectName(QStringLiteral("close_button"));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  QPushButton* clear =
      make_history_button(main, QStringLiteral("🗑 پاک کردن همه"), "#c0392b", false);
  clear->setObjectName(QStringLiteral("clear_history_button"));
  connect(clear, &QPushButton::clicked, this, [this] { clear_history(); });
  QPushButton* remove = make_history_button(main, QStringLiteral("🗑 حذف"), "#b03a2e", false);
  remove->setObjectName(QStringLiteral("delete_button"));
  connect(remove, &QPushButton::clicked, this, [this] { delete_selected(); });
  QPushButton* add = make_history_button(main, QStringLiteral("✅ اضافه به لیست"), "#1e8449", true);
  add->setObjectName(QStringLiteral("add_to_list_button"));
  connect(add, &QPushButton::clicked, this, [this] { add_to_list(); });
  QPushButton* post =
      make_history_button(main, QStringLiteral("📤 ارسال به کانال"), "#1f618d", false);
  post->setObjectName(QStringLiteral("post_to_channel_button"));
  // Without posting services the button stays visible but disabled; post_selected tests for them
  // again because it can also be called directly.
  post->setEnabled(services_.posting.has_value());
  connect(post, &QPushButton::clicked, this, [this] { post_selected(); });
  row->addWidget(close);
  // The stretch keeps the close button at one end of the row and the four actions together at the
  // other.
  row->addStretch(1);
  row->addWidget(post);
  row->addWidget(clear);
  row->addWidget(remove);
  row->addWidget(add);
  row->addSpacing(10);
  main_layout->addLayout(row);
  layout->addWidget(main, 1);
}

int HistoryWindow::selected_entry() {
  const int row = list_->currentRow();
  // Qt keeps the current row apart from the selection, so a row can be current with nothing
  // selected; both are checked before the row is used.
  if (row < 0 || list_->selectedItems().isEmpty()) {
    services_.dialogs.show_message(this, MessageKind::warning, QStringLiteral("هشدار"),
                                   QStringLiteral("لطفاً یک فیلم را انتخاب کنید."));
    return -1;
  }
  return row;
}

void HistoryWindow::add_to_list() {
  const int row = selected_entry();
  if (row < 0) {
    return;
  }
  const store::Json& entry = history_[static_cast<std::size_t>(row)];
  const QString code = member_text(entry, "imdb_code");
  // Without a code the address would name no title, so the link list is left untouched and the
  // window stays open.
  if (code.isEmpty()) {
    services_.dialogs.show_message(this, MessageKind::error, QStringLiteral("خطا"),
                                   QStringLiteral("کد IMDb یافت نشد."));
    return;
  }
  // The code replaces %1 in the page address, so tt0133093 gives a path ending in
  // title/tt0133093/.
  first_blank_row(services_.links).setText(QString::fromLatin1(IMDB_TITLE_PAGE).arg(code));
  services_.dialogs.show_message(
      this, MessageKind::info, QStringLiteral("موفق"),
      QStringLiteral("✅ فیلم '%1' به لیست اضافه شد!").arg(member_text(entry, "title_fa")));
  // Closing comes last, because the message box above has this window as its parent.
  close();
}

void HistoryWindow::delete_selected() {
  const int row = selected_entry();
  if (row < 0) {
    return;
  }
  // The question comes after the selection check, so it is not asked when there is nothing to
  // delete.
  if (!services_.dialogs.ask_yes_no(
          this, QStringLiteral("تأیید"),
          QStringLiteral("آیا از حذف این فیلم از تاریخچه اطمینان دارید؟"))) {
    return;
  }
  // One entry leaves the file as it is now: a build may have recorded titles since the window
  // opened.
  const store::Json& entry = history_[static_cast<std::size_t>(row)];
  // The entry is named by its IMDb code, not by its row, since the row is a place in the snapshot
  // and may differ from the place in the file.
  services_.context.store->history().remove(member_text(entry, "imdb_code").toStdString());
  // The copy keeps the services usable apart from this window, which close() marks for deletion.
  // The new window loads the file afresh, which renumbers the rows; if the last title was deleted,
  // the call shows the empty-history message and opens nothing.
  const HistoryServices services = services_;
  close();
  show_history_window(services);
}

void HistoryWindow::post_selected() {
  const int row = selected_entry();
  // selected_entry runs first, so the warning about a missing selection appears even when there is
  // no posting.
  if (row < 0 || !services_.posting) {
    return;
  }
  const QString code = member_text(history_[static_cast<std::size_t>(row)], "imdb_code");
  if (code.isEmpty()) {
    services_.dialogs.show_message(this, MessageKind::error, QStringLiteral("خطا"),
                                   QStringLiteral("کد IMDb یافت نشد."));
    return;
  }
  // This only starts the job and returns; the result comes later in boxes of the job itself. The
  // job copies both arguments, so it does not depend on this window staying open.
  post_title_from_history(*services_.posting, code.toStdString());
}

void HistoryWindow::clear_history() {
  if (!services_.dialogs.ask_yes_no(this, QStringLiteral("تأیید"),
                                    QStringLiteral("آیا از پاک کردن کل تاریخچه اطمینان دارید؟"))) {
    return;
  }
  // The store is emptied at once, while the rows on screen stay until the window closes below;
  // history_ is not used again in between.
  services_.context.store->history().clear();
  services_.dialogs.show_message(this, MessageKind::info, QStringLiteral("موفق"),
                                 QStringLiteral("✅ تاریخچه پاک شد."));
  close();
}

HistoryWindow* show_history_window(const HistoryServices& services) {
  store::Json history = store::load_history(services.context);
  // The notices are taken after the load, so that any it leaves are shown before the list or the
  // empty-history message.
  for (const std::string& notice : services.context.notices->take()) {
    services.dialogs.show_message(&services.parent, MessageKind::warning, QStringLiteral("هشدار"),
                                  QString::fromStdString(notice));
  }
  if (!history.is_array() || history.empty()) {
    // A file holding JSON other than an array of entries lists nothing, like an empty one.
    services.dialogs.show_message(&services.parent, MessageKind::info, QStringLiteral("تاریخچه"),
                                  QStringLiteral("هیچ فیلمی در تاریخچه ثبت نشده است."));
    return nullptr;
  }
  // The window belongs to its Qt parent and deletes itself on closing, so the caller must not
  // delete the returned pointer or use it after the close.
  auto* window = new HistoryWindow(services, std::move(history));
  open_modal(*window);
  return window;
}

}  // namespace reelnest::gui
