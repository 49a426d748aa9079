#include "gui/kit/link_list.h"

#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/kit/context_menu.h"
#include "gui/kit/link_paste.h"
#include "gui/kit/log_pane.h"

namespace reelnest::gui {
namespace {

constexpr int ROW_WIDTH_CHARS = 45;
constexpr int SPACE_BELOW_ROW = 5;
constexpr const char* APPEARED_UNDER_PROPERTY = "appearedUnderPointer";
constexpr const char* MARKED_PROPERTY = "markedWithoutCode";
constexpr const char* MARKED_ROW_STYLE = "#url_row { background-color: #c0392b; }";

int count_codes(const QStringList& pieces) {
  return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), holds_imdb_code));
}

}  // namespace

LinkList::LinkList(const WidgetKit& kit, QWidget& urls_frame, LogPane& log)
    : QObject(&urls_frame),
      kit_(kit),
      urls_frame_(urls_frame),
      layout_(new QVBoxLayout(&urls_frame)),
      log_(log) {
  // Every row, the last one too, has 5 pixels of space below it.
  layout_->setContentsMargins(0, 0, 0, SPACE_BELOW_ROW);
  layout_->setSpacing(SPACE_BELOW_ROW);
}

QLineEdit& LinkList::add_url_field() {
  return insert_url_field(rows_.size());
}

QLineEdit& LinkList::insert_url_field(std::size_t index) {
  const RoundedEntry row = kit_.create_rounded_entry(&urls_frame_, ROW_WIDTH_CHARS);
  row.frame->setObjectName(QStringLiteral("url_row"));
  row.entry->setAccessibleName(QStringLiteral("لینک IMDb"));
  layout_->insertWidget(static_cast<int>(index), row.frame);
  add_context_menu(*row.entry);
  row.entry->installEventFilter(this);
  // A row that appears under a pointer that has not moved is not entered by it.
  row.entry->setProperty(APPEARED_UNDER_PROPERTY, QCursor::pos());
  watch_edits(*row.entry);
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), row);
  row.frame->show();
  emit row_added(row.frame);
  return *row.entry;
}

// Every way text gets into a row by the user's hand ends in textEdited: typing, Ctrl+V, the
// context menu's paste and a drop. Only an edit that leaves two links or more in the row
// splits it, so typing one link is never disturbed.
void LinkList::watch_edits(QLineEdit& entry) {
  connect(&entry, &QLineEdit::textEdited, this, [this, &entry](const QString& text) {
    const std::size_t index = index_of(entry);
    mark_row(index, QString());
    if (count_codes(links_in_pasted_text(text)) >= 2) {
      paste_links(index, text);
    }
  });
}

std::size_t LinkList::index_of(const QLineEdit& entry) const {
  const auto found = std::find_if(rows_.begin(), rows_.end(), [&entry](const RoundedEntry& row) {
    return row.entry == &entry;
  });
  return static_cast<std::size_t>(found - rows_.begin());
}

int LinkList::paste_links(std::size_t index, const QString& text) {
  if (index >= rows_.size()) {
    return 0;
  }
  const QStringList links = links_in_pasted_text(text);
  if (count_codes(links) < 2) {
    // One link or none: the text goes in as it came, for the run to read or to refuse.
    rows_[index].entry->setText(text);
    rows_[index].entry->setCursorPosition(0);
    mark_row(index, QString());
    return 1;
  }
  fill_rows(index, links);
  return static_cast<int>(links.size());
}

void LinkList::fill_rows(std::size_t index, const QStringList& links) {
  for (qsizetype i = 0; i < links.size(); ++i) {
    const std::size_t at = index + static_cast<std::size_t>(i);
    const bool reuse = at < rows_.size() && (i == 0 || rows_[at].entry->text().trimmed().isEmpty());
    QLineEdit& entry = reuse ? *rows_[at].entry : insert_url_field(at);
    entry.setText(links[i]);
    entry.setCursorPosition(0);
    mark_row(at, QString());
  }
  if (links.size() > 1) {
    log_.log_message(QStringLiteral("📋 %1 لینک در ردیفها قرار گرفت").arg(links.size()));
  }
}

void LinkList::paste_clipboard_list() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QStringList links =
      links_in_pasted_text(clipboard != nullptr ? clipboard->text() : QString());
  if (count_codes(links) == 0) {
    log_.log_message(
        std::string_view("📋 در کلیپ‌بورد لینک IMDb پیدا نشد"));
    return;
  }
  std::size_t after = rows_.size();
  while (after > 0 && rows_[after - 1].entry->text().trimmed().isEmpty()) {
    --after;
  }
  if (after == rows_.size()) {
    add_url_field();
  }
  fill_rows(after, links);
}

void LinkList::mark_row(std::size_t index, const QString& reason) {
  if (index >= rows_.size()) {
    return;
  }
  const RoundedEntry& row = rows_[index];
  const bool marked = !reason.isEmpty();
  if (!marked && !row.frame->property(MARKED_PROPERTY).toBool()) {
    return;
  }
  row.frame->setProperty(MARKED_PROPERTY, marked);
  row.frame->setStyleSheet(marked ? QString::fromLatin1(MARKED_ROW_STYLE) : QString());
  row.entry->setToolTip(reason);
}

bool LinkList::row_marked(std::size_t index) const {
  return index < rows_.size() && rows_[index].frame->property(MARKED_PROPERTY).toBool();
}

void LinkList::remove_url_field() {
  if (rows_.size() <= 1) {
    return;
  }
  const RoundedEntry row = rows_.back();
  rows_.pop_back();
  layout_->removeWidget(row.frame);
  delete row.frame;
  emit row_removed();
}

void LinkList::clear_url_fields() {
  while (rows_.size() > 1) {
    remove_url_field();
  }
  rows_.front().entry->clear();
  mark_row(0, QString());
  log_.log_message(std::string_view("تمام لینکها پاک شدند"));
}

QStringList LinkList::texts() const {
  QStringList texts;
  for (const RoundedEntry& row : rows_) {
    texts << row.entry->text();
  }
  return texts;
}

bool LinkList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    auto* entry = qobject_cast<QLineEdit*>(watched);
    if (entry != nullptr && pointer_really_entered(*entry, static_cast<QEnterEvent&>(*event))) {
      auto_paste_on_focus(*entry);
    }
  }
  return QObject::eventFilter(watched, event);
}

// Qt also sends an enter event when a row is laid out under a pointer that stands still, as
// the row that "➕" adds often is. Only an entry at another pointer position is the user's.
bool LinkList::pointer_really_entered(QLineEdit& entry, const QEnterEvent& event) {
  const QVariant appeared_under = entry.property(APPEARED_UNDER_PROPERTY);
  if (!appeared_under.isValid()) {
    return true;
  }
  if (event.globalPosition().toPoint() == appeared_under.toPoint()) {
    return false;
  }
  entry.setProperty(APPEARED_UNDER_PROPERTY, QVariant());
  return true;
}

void LinkList::auto_paste_on_focus(QLineEdit& entry) {
  if (!entry.text().isEmpty()) {
    return;
  }
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    return;
  }
  const QString text = clipboard->text();
  if (!text.isEmpty()) {
    paste_links(index_of(entry), text);
  }
}

}  // namespace reelnest::gui
