#pragma once

#include <QDialog>

#include "core/base/context.h"
#include "core/base/settings.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace reelnest::gui {

class DialogProvider;
class JobRunner;

// "🔑 تنظیمات TMDB": the TMDB API key (saved encrypted through the data store, shown masked) and
// the proxy (user_settings.json's `proxy`), with a link to TMDB's API page and a test that asks
// TMDB once on a worker. Enter saves, Esc cancels.
class TmdbKeyDialog final : public QDialog {
  Q_OBJECT

 public:
  TmdbKeyDialog(QWidget* parent, const base::Context& context, JobRunner& jobs,
                DialogProvider& dialogs);

  QLineEdit& key_entry() { return *key_; }
  QLineEdit& proxy_entry() { return *proxy_; }
  QPushButton& test_button() { return *test_; }
  QPushButton& save_button() { return *save_; }
  QLabel& status() { return *status_; }

 private:
  void test_key();
  void save();

  const base::Context& context_;
  JobRunner& jobs_;
  DialogProvider& dialogs_;
  QLineEdit* key_ = nullptr;
  QLineEdit* proxy_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* status_ = nullptr;
};

// Opens the dialog over `parent` and waits until it is closed.
void open_tmdb_key_dialog(QWidget& parent, const base::Context& context, JobRunner& jobs,
                          DialogProvider& dialogs);

// At start, when no key is set anywhere (`settings` as resolved at start): asks whether to enter
// it now, and opens the dialog.
void ask_for_missing_tmdb_key(QWidget& parent, const base::Context& context,
                              const base::Settings& settings, JobRunner& jobs,
                              DialogProvider& dialogs);

}  // namespace reelnest::gui
