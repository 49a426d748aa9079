#include "gui/shell/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/constants.h"
#include "core/base/unicode_space.h"
#include "core/base/utf8_path.h"
#include "core/sharing/channel_links.h"
#include "core/store/user_settings.h"
#include "core/telegram/telegram_settings.h"
#include "gui/batch/batch_actions.h"
#include "gui/batch/direct_download_card.h"
#include "gui/batch/save_card.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/link_list.h"
#include "gui/kit/palette.h"
#include "gui/kit/qt_user_interface.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/styles.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/window_parts.h"
#include "gui/sharing/share_window.h"
#include "gui/shell/custom_poster_card.h"
#include "gui/shell/link_scroll_area.h"
#include "gui/shell/page_scroll_area.h"
#include "gui/shell/reading_tab_order.h"
#include "gui/shell/screen_fit.h"
#include "gui/shell/switch_cards.h"
#include "gui/shell/tmdb_key_dialog.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

constexpr int CARD_GAP = 8;
// The operation log shows at least these lines, in a window too short for the page as well
// (the page scrolls then); it takes more wherever the window has the height once every link
// row is shown.
constexpr int LEAST_LOG_LINES = 5;
// The main card takes (nearly) all spare height until its cap, where every link row shows.
constexpr int LINK_ROWS_STRETCH = 1000;
// How often the spacing is fitted again in one go when it gave less than expected.
constexpr int MAX_SPACING_ROUNDS = 4;

// Two cards sharing a row in equal halves, 8 pixels apart.
QHBoxLayout* card_pair(QWidget* left, QWidget* right) {
  auto* row = new QHBoxLayout;
  row->setSpacing(CARD_GAP);
  row->addWidget(left, 1);
  row->addWidget(right, 1);
  return row;
}

}  // namespace

MainWindow::MainWindow(const base::Context& context, app::AppState& state, DialogProvider& dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      state_(state),
      dialogs_(dialogs),
      kit_(configure_rounded_widgets()),
      log_(context.clock),
      ui_(std::make_unique<QtUserInterface>(*this, dialogs)),
      jobs_(std::make_unique<JobRunner>(*ui_)),
      telegram_(std::make_unique<TelegramPosting>(context)) {
  setWindowTitle(QStringLiteral("Reelnest 🎬"));
  // The start-up size; the first show fits it to the screen's available area.
  resize(800, 1000);
  // Persian text runs right to left inside each widget; the cards keep their left-to-right
  // places.
  setLayoutDirection(Qt::LeftToRight);
  setFont(ui_font(10));
  apply_start_up_styles(*this);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("central_widget"));
  auto* window_layout = new QVBoxLayout(central);
  window_layout->setContentsMargins(10, 0, 10, 0);
  window_layout->setSpacing(0);
  auto* page_content = new QWidget;
  page_content->setObjectName(QStringLiteral("page_content"));
  auto* central_layout = new QVBoxLayout(page_content);
  central_layout->setContentsMargins(0, 10, 0, 0);
  central_layout->setSpacing(0);

  QFrame* main_frame = make_modern_frame(page_content, QStringLiteral("main_frame"), 15);
  auto* frame_layout = static_cast<QVBoxLayout*>(main_frame->layout());
  // Every card keeps its natural height. The log card asks for its least lines; the window's
  // height beyond that shows more link rows until every row is shown, then more log lines.
  main_card_ = build_main_card(main_frame);
  main_card_->installEventFilter(this);
  frame_layout->addWidget(main_card_, LINK_ROWS_STRETCH);
  frame_layout->addSpacing(5);
  frame_layout->addWidget(build_log_card(main_frame), 1);
  frame_layout->addSpacing(6);
  central_layout->addWidget(main_frame, 1);
  // The cards scroll as one page; the advertisement strip below stays in place.
  page_ = new PageScrollArea(central, page_content);
  window_layout->addWidget(page_, 1);
  page_->viewport()->installEventFilter(this);

  bottom_strip_ = new QVBoxLayout;
  bottom_strip_->setContentsMargins(0, 0, 0, 0);
  window_layout->addLayout(bottom_strip_);
  setCentralWidget(central);
  record_elastic_spacing();

  connect(jobs_.get(), &JobRunner::started, this, [this] { show_job_running(true); });
  connect(jobs_.get(), &JobRunner::finished, this, [this] { on_job_finished(); });
  connect(stop_button_, &QPushButton::clicked, this, [this] { jobs_->request_stop(); });
  connect(build_button_, &QPushButton::clicked, this,
          [this, &context] { save_movies(*this, context, state_); });
  connect(&direct_download_card_->download_internal_button(), &QPushButton::clicked, this,
          [this, &context] { on_download_internal(*this, context); });
  connect(&direct_download_card_->download_idm_button(), &QPushButton::clicked, this,
          [this, &context] { on_download_idm(*this, context); });
}

MainWindow::~MainWindow() {
  jobs_->shut_down();
}

void MainWindow::show_job_running(bool running) {
  static constexpr const char* CONTROLS[] = {"urls_section", "trailer_card",   "custom_poster_card",
                                             "save_card",    "custom_dl_card", "icon_card",
                                             "dubsub_card",  "build_button",   "share_button"};
  for (const char* name : CONTROLS) {
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(name))) {
      control->setEnabled(!running);
    }
  }
  stop_button_->setEnabled(running);
}

void MainWindow::on_job_finished() {
  show_job_running(false);
  if (close_when_stopped_) {
    close();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!jobs_->running()) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  if (close_when_stopped_) {
    return;  // already stopping; the window closes when the run has ended
  }
  if (dialogs_.ask_yes_no(
          this, QStringLiteral("توقف عملیات"),
          QStringLiteral("عملیاتی در حال انجام است. متوقف شود و برنامه بسته شود؟"))) {
    close_when_stopped_ = true;
    jobs_->request_stop();
  }
}

base::UserInterface& MainWindow::ui() {
  return *ui_;
}

QWidget* MainWindow::build_main_card(QWidget* parent) {
  QFrame* card = make_card(parent, QStringLiteral("main_card"), 15);
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  layout->addWidget(build_header(card));
  layout->addSpacing(10);
  layout->addWidget(build_link_card(card), 1);
  layout->addSpacing(CARD_GAP);

  QFrame* trailer =
      make_switch_card(card, QStringLiteral("trailer_card"), QStringLiteral("🎥 تنظیمات تیزر"), 6,
                       QStringLiteral("ذخیره تیزرها"))
          .card;
  var_trailer_ = trailer->findChild<QCheckBox*>();
  var_trailer_->setObjectName(QStringLiteral("var_trailer"));
  custom_poster_card_ = new CustomPosterCard(card, kit_, state_, dialogs_, log_);
  layout->addLayout(card_pair(trailer, custom_poster_card_));
  layout->addSpacing(CARD_GAP);

  save_card_ = new SaveCard(card, kit_, dialogs_, default_save_location());
  direct_download_card_ = new DirectDownloadCard(card, kit_, log_);
  layout->addLayout(card_pair(save_card_, direct_download_card_));
  layout->addSpacing(CARD_GAP);

  const SwitchCard icon = make_switch_card(card, QStringLiteral("icon_card"),
                                           QStringLiteral("🖼 تنظیمات آیکون"), 8,
                                           QStringLiteral("ساخت آیکون پوشه برای هر فیلم"));
  var_make_icon_ = icon.check_box;
  var_make_icon_->setObjectName(QStringLiteral("var_make_icon"));
  dubsub_card_ = new DubSubCard(card);
  layout->addLayout(card_pair(icon.card, dubsub_card_));

  layout->addSpacing(15);
  layout->addWidget(build_action_frame(card));
  layout->addSpacing(CARD_GAP);
  layout->addWidget(build_progress_frame(card));
  return card;
}

QWidget* MainWindow::build_header(QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setObjectName(QStringLiteral("header"));
  // The version follows the heading on its line (to its left, as Persian reads), leaving the
  // height to the link rows.
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* heading = make_label(header, QStringLiteral("🎬 لینک IMDb فیلمها را وارد کنید:"), 18, true,
                             colours::HEADING);
  auto* version_label =
      make_label(header, QStringLiteral("نسخه %1").arg(QString::fromUtf8(base::VERSION.data())), 11,
                 false, colours::MUTED);
  version_label->setObjectName(QStringLiteral("version_label"));
  layout->addStretch(1);
  layout->addWidget(version_label, 0, Qt::AlignBottom);
  layout->addWidget(heading);
  layout->addStretch(1);
  return header;
}

QWidget* MainWindow::build_link_card(QWidget* parent) {
  QFrame* card = make_card(parent, QStringLiteral("urls_section"));
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  layout->addWidget(make_label(card, QStringLiteral("🔗 لینکهای IMDb"), 14, true, colours::HEADING),
                    0, Qt::AlignLeft);
  layout->addSpacing(8);
  urls_scroll_ = new LinkScrollArea(card);
  auto* urls_frame = new QWidget;
  urls_frame->setObjectName(QStringLiteral("urls_frame"));
  link_list_ = new LinkList(kit_, *urls_frame, log_);
  urls_scroll_->setWidget(urls_frame);
  // The rows stand on their card's background, not on a scroll area's own.
  urls_frame->setAutoFillBackground(false);
  connect(link_list_, &LinkList::row_added, urls_scroll_, [this](QWidget* row) {
    urls_scroll_->show_row(*row);
    QTimer::singleShot(0, this, [this] { order_tab_stops(); });
  });
  connect(link_list_, &LinkList::row_removed, urls_scroll_, [this] {
    urls_scroll_->rows_changed();
    QTimer::singleShot(0, this, [this] { order_tab_stops(); });
  });
  link_list_->add_url_field();
  layout->addWidget(urls_scroll_, 1);
  layout->addSpacing(8);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->addStretch(1);
  QPushButton* clear_all = kit_.create_rounded_button(
      card, QStringLiteral("🗑 پاک کردن همه"),
      [this] { link_list_->clear_url_fields(); }, QStringLiteral("danger"));
  clear_all->setObjectName(QStringLiteral("clear_url_fields_button"));
  QPushButton* remove = kit_.create_rounded_button(
      card, QStringLiteral("➖ حذف آخرین"), [this] { link_list_->remove_url_field(); },
      QStringLiteral("secondary"));
  remove->setObjectName(QStringLiteral("remove_url_field_button"));
  QPushButton* add = kit_.create_rounded_button(
      card, QStringLiteral("➕ افزودن لینک"), [this] { link_list_->add_url_field(); },
      QStringLiteral("primary"));
  add->setObjectName(QStringLiteral("add_url_field_button"));
  QPushButton* paste_list = kit_.create_rounded_button(
      card, QStringLiteral("📋 چسباندن لیست"), [this] { link_list_->paste_clipboard_list(); },
      QStringLiteral("info"));
  paste_list->setObjectName(QStringLiteral("paste_link_list_button"));
  buttons->addWidget(clear_all);
  buttons->addWidget(remove);
  buttons->addWidget(paste_list);
  buttons->addWidget(add);
  layout->addLayout(buttons);
  return card;
}

QWidget* MainWindow::build_action_frame(QWidget* parent) {
  QFrame* frame = make_modern_frame(parent, QStringLiteral("action_frame"));
  auto* layout = static_cast<QVBoxLayout*>(frame->layout());
  // The build button runs the batch (connected with the other batch actions below).
  build_button_ = kit_.create_rounded_button(frame, QStringLiteral("🚀 ساخت پوشه و دانلود"), {},
                                             QStringLiteral("success"));
  build_button_->setObjectName(QStringLiteral("build_button"));
  build_button_->setFont(ui_font(12, true));
  build_button_->setMinimumWidth(240);
  stop_button_ = kit_.create_rounded_button(frame, QStringLiteral("⏹ توقف"), {},
                                            QStringLiteral("danger"));
  stop_button_->setObjectName(QStringLiteral("stop_button"));
  stop_button_->setFont(ui_font(12, true));
  stop_button_->setEnabled(false);
  share_button_ = kit_.create_rounded_button(
      frame, QStringLiteral("📋 نمایش اطلاعات برای اشتراک"),
      [this] { show_movie_info_window(*this, dialogs_, state_, telegram_.get()); },
      QStringLiteral("info"));
  share_button_->setObjectName(QStringLiteral("share_button"));
  auto_post_ = new QCheckBox(QStringLiteral("ارسال خودکار به کانال تلگرام"), frame);
  set_right_to_left(*auto_post_);
  auto_post_->setObjectName(QStringLiteral("auto_post_switch"));
  auto_post_->setChecked(telegram::auto_post_enabled(store::load_user_settings(context_)));
  connect(auto_post_, &QCheckBox::toggled, this,
          [this](bool on) { sharing::change_one_setting(context_, telegram::AUTO_POST_KEY, on); });
  layout->addSpacing(10);
  // The stop button sits beside the build button, the share button beside them: one row,
  // which leaves the link rows the height.
  auto* run_row = new QHBoxLayout;
  run_row->setSpacing(8);
  run_row->addStretch(1);
  run_row->addWidget(share_button_);
  run_row->addWidget(build_button_);
  run_row->addWidget(stop_button_);
  run_row->addStretch(1);
  layout->addLayout(run_row);
  layout->addSpacing(5);
  layout->addWidget(auto_post_, 0, Qt::AlignHCenter);
  return frame;
}

QWidget* MainWindow::build_progress_frame(QWidget* parent) {
  QFrame* frame = make_modern_frame(parent, QStringLiteral("progress_frame"));
  auto* layout = static_cast<QVBoxLayout*>(frame->layout());
  progress_bar_ = kit_.create_rounded_progressbar(frame);
  progress_bar_->setObjectName(QStringLiteral("progress_bar"));
  layout->addSpacing(5);
  layout->addWidget(progress_bar_);
  layout->addSpacing(5);
  return frame;
}

QWidget* MainWindow::build_log_card(QWidget* parent) {
  QFrame* card = make_card(parent, QStringLiteral("log_card"));
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  auto* header = new QHBoxLayout;
  header->addWidget(make_label(card, QStringLiteral("📋 لاگ عملیات"), 14, true, colours::HEADING));
  header->addStretch(1);
  QPushButton* clear = kit_.create_rounded_button(
      card, QStringLiteral("🗑 پاک کردن لاگ"), [this] { log_.clear_log(); },
      QStringLiteral("danger"));
  clear->setObjectName(QStringLiteral("clear_log_button"));
  header->addWidget(clear);
  layout->addLayout(header);
  layout->addSpacing(8);

  const RoundedText pane = kit_.create_rounded_text(card, LEAST_LOG_LINES);
  pane.text->setObjectName(QStringLiteral("text_log"));
  pane.text->setAccessibleName(QStringLiteral("لاگ عملیات"));
  pane.text->setReadOnly(true);
  pane.text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pane.text->setWordWrapMode(QTextOption::WordWrap);
  pane.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_log_ = pane.text;
  set_right_to_left_lines(*pane.text);
  log_.attach(*pane.text);
  layout->addWidget(pane.frame, 1);
  return card;
}

// The main card may grow only by the rows its link view does not show yet; without that cap
// the spare height would spread over its other parts instead of reaching the log.
void MainWindow::cap_main_card_height() {
  // A window that already takes lines from the log has no height for more rows either.
  const bool log_short = text_log_ != nullptr &&
                         text_log_->minimumSizeHint().height() < text_log_->sizeHint().height();
  // The card's natural height at its width: its wrapped labels take more lines when narrow,
  // and a cap below that would squeeze the link view under a row.
  const QLayout& layout = *main_card_->layout();
  const int natural =
      layout.hasHeightForWidth()
          ? std::max(layout.sizeHint().height(), layout.totalHeightForWidth(main_card_->width()))
          : layout.sizeHint().height();
  const int cap = std::max(
      layout.minimumSize().height(),
      natural +
          (log_short ? 0 : urls_scroll_->maximumHeight() - urls_scroll_->sizeHint().height()));
  if (main_card_->maximumHeight() != cap) {
    main_card_->setMaximumHeight(cap);
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_card_ && event->type() == QEvent::LayoutRequest) {
    cap_main_card_height();
    fit_spacing_to_height();
  }
  // The page's height is known only once the window's layout has given it.
  if (page_ != nullptr && watched == page_->viewport() && event->type() == QEvent::Resize) {
    fit_spacing_to_height();
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fit_spacing_to_height();
}

// The spacing between and around the cards of the main column; the advertisement strip below
// them keeps its own.
void MainWindow::record_elastic_spacing() {
  spacing_.add_box(*page_->widget()->layout());
  for (const char* name : {"main_frame", "main_card", "action_frame", "progress_frame"}) {
    spacing_.add_box(*findChild<QWidget*>(QString::fromLatin1(name))->layout());
  }
  for (const char* name : {"urls_section", "trailer_card", "custom_poster_card", "save_card",
                           "custom_dl_card", "icon_card", "dubsub_card", "log_card"}) {
    spacing_.add_padding(*findChild<QWidget*>(QString::fromLatin1(name))->layout());
  }
}

// A window too short for its parts first shrinks the spacing; what is still missing then is
// scrolled by the page.
void MainWindow::fit_spacing_to_height() {
  // Until the window is shown its parts have no heights of their own to fit.
  if (!isVisible() || page_ == nullptr) {
    return;
  }
  const int available = page_->viewport()->height();
  if (available != spacing_fitted_to_) {
    spacing_fitted_to_ = available;
    spacing_shortfall_ = 0;
  }
  // Two cards side by side are as tall as the taller one, so shrinking the shorter one's
  // padding gains nothing: what the spacing was expected to give and did not is asked of it
  // again, until the page fits or the spacing is at its least. The shortfall is kept for
  // this height, so that the next fit lands on the same spacing at once.
  for (int round = 0; round < MAX_SPACING_ROUNDS; ++round) {
    spacing_.fit(page_height_needed(), available - spacing_shortfall_);
    const int over = page_height_needed() - available;
    if (over <= 0 || spacing_.scale() <= ElasticSpacing::LEAST_SCALE + 1e-9) {
      break;
    }
    spacing_shortfall_ += over;
  }
}

int MainWindow::page_height_needed() const {
  const QLayout& page = *page_->widget()->layout();
  // Wrapped labels need more height at a narrow width than their least size says.
  int needed = page.minimumSize().height();
  if (page.hasHeightForWidth()) {
    needed = std::max(needed, page.totalHeightForWidth(page_->viewport()->width()));
  }
  return needed;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  fit_window_to_screen(*this);
  // The window manager frames the window after it is shown; the frame is fitted in then too.
  QTimer::singleShot(0, this, [this] {
    fit_window_to_screen(*this);
    order_tab_stops();
  });
}

// Once the page is laid out: a row added later would otherwise come after the log.
void MainWindow::order_tab_stops() {
  std::vector<QWidget*> blocks;
  for (const char* name : {"header", "urls_section", "trailer_card", "custom_poster_card",
                           "save_card", "custom_dl_card", "icon_card", "dubsub_card",
                           "action_frame", "progress_frame", "log_card"}) {
    blocks.push_back(findChild<QWidget*>(QString::fromLatin1(name)));
  }
  set_reading_tab_order(*page_->widget(), blocks);
}

bool MainWindow::trailer_enabled() const {
  return var_trailer_->isChecked();
}

bool MainWindow::make_icon_enabled() const {
  return var_make_icon_->isChecked();
}

bool MainWindow::auto_post_enabled() const {
  return auto_post_->isChecked();
}

QString MainWindow::dubsub_mode() const {
  return dubsub_card_->mode();
}

DirectDownloadTarget MainWindow::direct_download_target() const {
  DirectDownloadTarget target;
  // Trimmed as the batch run trims it: white space and the invisible marks of a pasted link.
  const std::string typed = direct_download_card_->entry_custom_url().text().toStdString();
  target.link = QString::fromStdString(std::string(base::strip_pasted_link(typed)));
  if (state_.last_movie_folder) {
    target.destination = QString::fromStdString(base::utf8_of(*state_.last_movie_folder));
  } else {
    target.destination = save_card_->entry_save_path().text().trimmed();
  }
  return target;
}

void MainWindow::open_tmdb_key_settings() {
  open_tmdb_key_dialog(*this, context_, *jobs_, dialogs_);
}

}  // namespace reelnest::gui
