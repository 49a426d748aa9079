#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "core/app/app_state.h"
#include "core/base/context.h"
#include "core/base/user_interface.h"
#include "gui/batch/batch_window.h"
#include "gui/batch/save_card.h"
#include "gui/kit/log_pane.h"
#include "gui/kit/widget_kit.h"
#include "gui/shell/custom_poster_card.h"
#include "gui/shell/elastic_spacing.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace reelnest::gui {

class DialogProvider;
class DirectDownloadCard;
class DubSubCard;
class JobRunner;
class LinkList;
class LinkScrollArea;
class PageScrollArea;
class QtUserInterface;
class RoundedProgressBar;
class TelegramPosting;

// The main window "Reelnest 🎬": one column of cards for the links, the switches of a build,
// the save location and the direct link, the build buttons, the progress bar and the operation
// log.
class MainWindow : public QMainWindow, public BatchWindow {
  Q_OBJECT

 public:
  MainWindow(const base::Context& context, app::AppState& state, DialogProvider& dialogs,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // How the core drives this window from the GUI thread.
  base::UserInterface& ui();
  // The worker threads that run the window's long operations.
  JobRunner& jobs() override { return *jobs_; }

  QWidget& widget() override { return *this; }
  void log_message(std::string_view message) override { log_.log_message(message); }
  LogPane& operation_log() { return log_; }
  LinkList& link_list() override { return *link_list_; }
  SaveCard& save_card() override { return *save_card_; }
  CustomPosterCard& custom_poster_card() { return *custom_poster_card_; }
  DirectDownloadCard& direct_download_card() override { return *direct_download_card_; }
  RoundedProgressBar& progress_bar() override { return *progress_bar_; }
  void show_save_location(const QString& folder) override {
    save_card_->show_save_location(folder);
  }
  void show_no_custom_poster() override { custom_poster_card_->show_no_custom_poster(); }

  // The switches of a build.
  bool trailer_enabled() const override;    // var_trailer
  bool make_icon_enabled() const override;  // var_make_icon
  QString dubsub_mode() const override;     // var_dub: "dub" or "sub"
  // "ارسال خودکار به کانال تلگرام": each title built is posted to the channel.
  bool auto_post_enabled() const override;
  QCheckBox& auto_post_switch() { return *auto_post_; }
  TelegramPosting& telegram() override { return *telegram_; }

  // The direct link and where the download buttons save it: the last title folder built in
  // this run, else the save location.
  DirectDownloadTarget direct_download_target() const override;
  DialogProvider& dialogs() override { return dialogs_; }
  void open_tmdb_key_settings() override;

  QPushButton& build_button() { return *build_button_; }
  // "⏹ توقف": asks the running job to stop; enabled only while one runs.
  QPushButton& stop_button() { return *stop_button_; }
  QPushButton& share_button() { return *share_button_; }

  // The strip below the cards, where the advertisement line sits.
  QVBoxLayout& bottom_strip() { return *bottom_strip_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Fits the window to the screen it opens on.
  void showEvent(QShowEvent* event) override;
  // During a run, asks whether to stop it and close; the window closes once the run has ended.
  void closeEvent(QCloseEvent* event) override;

 private:
  void cap_main_card_height();
  void record_elastic_spacing();
  // The Tab order follows the reading order: right to left, top to bottom.
  void order_tab_stops();
  void fit_spacing_to_height();
  // The height the page's parts take at the present spacing.
  int page_height_needed() const;
  // While a job runs, the controls whose change would alter it are disabled, and the stop
  // button is enabled.
  void show_job_running(bool running);
  void on_job_finished();

  QWidget* build_main_card(QWidget* parent);
  QWidget* build_header(QWidget* parent);
  QWidget* build_link_card(QWidget* parent);
  QWidget* build_action_frame(QWidget* parent);
  QWidget* build_progress_frame(QWidget* parent);
  QWidget* build_log_card(QWidget* parent);

  const base::Context& context_;
  app::AppState& state_;
  DialogProvider& dialogs_;
  WidgetKit kit_;
  LogPane log_;
  std::unique_ptr<QtUserInterface> ui_;
  ElasticSpacing spacing_;
  // The page height the spacing was last fitted to, and what it fell short of there.
  int spacing_fitted_to_ = -1;
  int spacing_shortfall_ = 0;
  QWidget* main_card_ = nullptr;
  PageScrollArea* page_ = nullptr;
  LinkScrollArea* urls_scroll_ = nullptr;
  LineHeightTextEdit* text_log_ = nullptr;
  // Declared after ui_: its workers are waited for before the interface they report to goes.
  std::unique_ptr<JobRunner> jobs_;
  bool close_when_stopped_ = false;
  LinkList* link_list_ = nullptr;
  SaveCard* save_card_ = nullptr;
  CustomPosterCard* custom_poster_card_ = nullptr;
  DirectDownloadCard* direct_download_card_ = nullptr;
  DubSubCard* dubsub_card_ = nullptr;
  QCheckBox* var_trailer_ = nullptr;
  QCheckBox* var_make_icon_ = nullptr;
  QCheckBox* auto_post_ = nullptr;
  std::unique_ptr<TelegramPosting> telegram_;
  QPushButton* build_button_ = nullptr;
  QPushButton* stop_button_ = nullptr;
  QPushButton* share_button_ = nullptr;
  RoundedProgressBar* progress_bar_ = nullptr;
  QVBoxLayout* bottom_strip_ = nullptr;
};

}  // namespace reelnest::gui
