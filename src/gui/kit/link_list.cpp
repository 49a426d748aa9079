#include "gui/kit/link_list.h"

#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "gui/kit/context_menu.h"
#include "gui/kit/log_pane.h"

namespace reelnest::gui {
namespace {

constexpr int ROW_WIDTH_CHARS = 45;
constexpr int SPACE_BELOW_ROW = 5;
constexpr const char* APPEARED_UNDER_PROPERTY = "appearedUnderPointer";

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
  const RoundedEntry row = kit_.create_rounded_entry(&urls_frame_, ROW_WIDTH_CHARS);
  row.frame->setObjectName(QStringLiteral("url_row"));
  row.entry->setAccessibleName(QStringLiteral("لینک IMDb"));
  layout_->addWidget(row.frame);
  add_context_menu(*row.entry);
  row.entry->installEventFilter(this);
  // A row that appears under a pointer that has not moved is not entered by it.
  row.entry->setProperty(APPEARED_UNDER_PROPERTY, QCursor::pos());
  rows_.push_back(row);
  row.frame->show();
  emit row_added(row.frame);
  return *row.entry;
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
  for (const RoundedEntry& row : rows_) {
    row.entry->clear();
  }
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
    entry.setText(text);
    entry.setCursorPosition(0);
  }
}

}  // namespace reelnest::gui
