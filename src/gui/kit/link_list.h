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
// at least one row.
class LinkList : public QObject {
  Q_OBJECT

 public:
  LinkList(const WidgetKit& kit, QWidget& urls_frame, LogPane& log);

  // Adds an empty row at the bottom and returns its entry.
  QLineEdit& add_url_field();
  // Removes the bottom row, unless it is the only one.
  void remove_url_field();
  // Empties every row and keeps them all.
  void clear_url_fields();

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
  static void auto_paste_on_focus(QLineEdit& entry);

  const WidgetKit& kit_;
  QWidget& urls_frame_;
  QVBoxLayout* layout_;
  LogPane& log_;
  std::vector<RoundedEntry> rows_;
};

}  // namespace reelnest::gui
