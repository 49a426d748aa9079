#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "core/base/context.h"
#include "core/store/json_text.h"
#include "gui/store/history_post.h"

class QListWidget;

namespace reelnest::gui {

class DialogProvider;
class LinkList;

// What the history window reaches: its parent, the boxes, the files, the link list that a
// title goes back into and the posting to the channel (without it, "ارسال به کانال" is
// disabled).
struct HistoryServices {
  QWidget& parent;
  DialogProvider& dialogs;
  const base::Context& context;
  LinkList& links;
  std::optional<HistoryPosting> posting = std::nullopt;
};

// The titles built, newest first, from which one goes back into the link list, one is deleted
// or all are cleared. Modal for the whole application; deletes itself when closed.
class HistoryWindow : public QDialog {
  Q_OBJECT

 public:
  HistoryWindow(const HistoryServices& services, store::Json history);

  // The selected title's IMDb page into the first blank link row (a new row when none is blank).
  void add_to_list();
  // After a yes, removes the selected entry, saves and opens the window again.
  void delete_selected();
  // After a yes, empties the history.
  void clear_history();
  // Posts the selected title's folder to the channel (post_title_from_history); the window
  // stays open.
  void post_selected();

  QListWidget& list() { return *list_; }

 private:
  // The selected entry's index, or -1 after the warning that nothing is selected.
  int selected_entry();

  HistoryServices services_;
  store::Json history_;
  QListWidget* list_ = nullptr;
};

// "{n}. {title_fa} ({title_en}) [{year}] - {date}", leaving out each empty part.
QString history_row_text(int number, const store::Json& entry);

// Opens the window on the history file, or says that it is empty and returns null.
HistoryWindow* show_history_window(const HistoryServices& services);

}  // namespace reelnest::gui
