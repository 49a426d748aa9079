/*
 * Keeps the stack of link rows in urls_frame: rows_ and the layout grow and shrink together, each
 * row putting a frame and a spacing item into the layout. The list is also the event filter of its
 * entries, so moving the mouse into an empty one pastes the clipboard text. It is a QObject child
 * of urls_frame, which deletes it.
 */
#include "gui/app/link_list.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "gui/app/context_menu.h"
#include "gui/app/log_pane.h"

namespace reelnest::gui {
namespace {

constexpr int kRowWidthChars = 45;
constexpr int kSpaceBelowRow = 5;

}  // namespace

LinkList::LinkList(const WidgetKit& kit, QWidget& urls_frame, LogPane& log)
    : QObject(&urls_frame),
      kit_(kit),
      urls_frame_(urls_frame),
      layout_(new QVBoxLayout(&urls_frame)),
      log_(log) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

QLineEdit& LinkList::add_url_field() {
  const RoundedEntry row = kit_.create_rounded_entry(&urls_frame_, kRowWidthChars);
  row.frame->setObjectName(QStringLiteral("url_row"));
  layout_->addWidget(row.frame);
  layout_->addSpacing(kSpaceBelowRow);
  add_context_menu(*row.entry);
  row.entry->installEventFilter(this);
  rows_.push_back(row);
  row.frame->show();
  return *row.entry;
}

void LinkList::remove_url_field() {
  if (rows_.size() <= 1) {
    return;
  }
  // Copied before pop_back, because the frame pointer is still needed below.
  const RoundedEntry row = rows_.back();
  rows_.pop_back();
  // The row's frame and the spacing below it are the last two items of the stack.
  delete layout_->takeAt(layout_->count() - 1);
  // removeWidget only detaches the frame from the layout; the delete destroys it.
  layout_->removeWidget(row.frame);
  delete row.frame;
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
    if (auto* entry = qobject_cast<QLineEdit*>(watched)) {
      auto_paste_on_focus(*entry);
    }
  }
  // The event is passed on, so the entry still handles it after a paste.
  return QObject::eventFilter(watched, event);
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
    // setText leaves the cursor at the end, which would scroll the start of a long link out of
    // view.
    entry.setCursorPosition(0);
  }
}

}  // namespace reelnest::gui
