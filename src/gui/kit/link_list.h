#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "gui/kit/widget_kit.h"

class QEnterEvent;
class QVBoxLayout;

namespace reelnest::gui {

class LogPane;

// The rows in which the user pastes IMDb title links, stacked in `urls_frame`. There is always
// at least one row. Text pasted into a row (Ctrl+V, the context menu, a drop or the automatic
// paste on entry) that holds several links becomes one row per link.
class LinkList : public QObject {
  Q_OBJECT

 public:
  LinkList(const WidgetKit& kit, QWidget& urls_frame, LogPane& log);

  // Adds an empty row at the bottom and returns its entry.
  QLineEdit& add_url_field();
  // Removes the bottom row, unless it is the only one.
  void remove_url_field();
  // Leaves one empty row.
  void clear_url_fields();
  // Puts `text` into row `index`; when it holds two IMDb links or more, its links go into that
  // row and the rows after it instead: each further link takes the next row when that is
  // empty, else a new row inserted there. Answers the rows filled.
  int paste_links(std::size_t index, const QString& text);
  // "📋 چسباندن لیست": the clipboard's links go into the rows after the last filled one; a
  // clipboard without an IMDb link is told in the log.
  void paste_clipboard_list();
  // Marks row `index` in place (a red border and `reason` as its tooltip), or clears the mark
  // for an empty `reason`. Editing the row clears it too.
  void mark_row(std::size_t index, const QString& reason);
  bool row_marked(std::size_t index) const;

  // The rows' entries, top to bottom (`url_entries`).
  const std::vector<RoundedEntry>& url_entries() const { return rows_; }
  // The rows' texts, top to bottom, as typed.
  QStringList texts() const;

 signals:
  // A row was added at the bottom; `row` is its bordered container.
  void row_added(QWidget* row);
  void row_removed();

 protected:
  // Pointer entry into an empty row pastes the clipboard's text into it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool pointer_really_entered(QLineEdit& entry, const QEnterEvent& event);
  void auto_paste_on_focus(QLineEdit& entry);
  QLineEdit& insert_url_field(std::size_t index);
  void fill_rows(std::size_t index, const QStringList& links);
  void watch_edits(QLineEdit& entry);
  std::size_t index_of(const QLineEdit& entry) const;

  const WidgetKit& kit_;
  QWidget& urls_frame_;
  QVBoxLayout* layout_;
  LogPane& log_;
  std::vector<RoundedEntry> rows_;
};

}  // namespace reelnest::gui
