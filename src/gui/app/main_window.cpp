/*
 * Builds the main window and ties its widgets to the program. The constructor assembles the cards
 * through the build_ methods, which also store pointers to the widgets needed later, and then
 * connects the three batch buttons, whose slots work on the finished window. The getters at the
 * end read the widgets at the moment of the call, so a caller gets the user's current choice and
 * not the one from start-up. Qt's parent ownership frees the widgets.
 */
#include "gui/app/main_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "core/sharing/channel_links.h"
#include "core/store/user_settings.h"
#include "core/telegram/telegram_settings.h"
#include "gui/app/custom_poster_card.h"
#include "gui/app/direct_download_card.h"
#include "gui/app/link_list.h"
#include "gui/app/palette.h"
#include "gui/app/qt_user_interface.h"
#include "gui/app/rounded_progress_bar.h"
#include "gui/app/save_card.h"
#include "gui/app/styles.h"
#include "gui/app/switch_cards.h"
#include "gui/app/ui_fonts.h"
#include "gui/app/window_parts.h"
#include "gui/batch/batch_actions.h"
#include "gui/sharing/share_window.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

constexpr int kCardGap = 8;

// Two cards sharing a row in equal halves, 8 pixels apart.
QHBoxLayout* card_pair(QWidget* left, QWidget* right) {
  // Created without a parent: the layout that receives it through addLayout takes ownership, so a
  // caller must add the returned row.
  auto* row = new QHBoxLayout;
  row->setSpacing(kCardGap);
  row->addWidget(left, 1);
  row->addWidget(right, 1);
  return row;
}

}  // namespace

// The initializers hand *this to QtUserInterface before the cards exist, so its constructor may
// keep the reference but must not reach for the widgets built in the body below.
MainWindow::MainWindow(const base::Context& context, app::AppState& state, DialogProvider& dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      state_(state),
      dialogs_(dialogs),
      kit_(configure_rounded_widgets()),
      log_(context.clock, process_pending_idle_tasks),
      ui_(std::make_unique<QtUserInterface>(*this, dialogs)),
      telegram_(std::make_unique<TelegramPosting>(context)) {
  setWindowTitle(QStringLiteral("Reelnest 🎬"));
  resize(800, 1000);
  setMinimumSize(750, 950);
  // Persian text runs right to left inside each widget; the cards keep their left-to-right
  // places.
  setLayoutDirection(Qt::LeftToRight);
  // Child widgets inherit this font by default; build_button_, for one, sets its own at size 12.
  setFont(ui_font(10));
  apply_start_up_styles(*this);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("central_widget"));
  auto* central_layout = new QVBoxLayout(central);
  central_layout->setContentsMargins(10, 10, 10, 0);
  central_layout->setSpacing(0);

  QFrame* main_frame = make_modern_frame(central, QStringLiteral("main_frame"), 15);
  // The cast relies on make_modern_frame giving its frame a QVBoxLayout. Another layout type there
  // would still compile here and then misbehave; the same holds for the casts on make_card in the
  // build_ methods.
  auto* frame_layout = static_cast<QVBoxLayout*>(main_frame->layout());
  // The main card and the log card both get stretch 1, so they share extra height equally.
  frame_layout->addWidget(build_main_card(main_frame), 1);
  frame_layout->addSpacing(5);
  frame_layout->addWidget(build_log_card(main_frame), 1);
  frame_layout->addSpacing(6);
  central_layout->addWidget(main_frame, 1);

  // Empty at first: with zero margins and no items it takes no height below the main frame.
  bottom_strip_ = new QVBoxLayout;
  bottom_strip_->setContentsMargins(0, 0, 0, 0);
  central_layout->addLayout(bottom_strip_);
  setCentralWidget(central);

  // build_main_card has set build_button_ and direct_download_card_ by now; connecting before it
  // ran would use unset pointers. The slots capture context by reference, so it must outlive the
  // window. Passing this as the context object ends the connections with the window.
  connect(build_button_, &QPushButton::clicked, this,
          [this, &context] { save_movies(*this, context, state_); });
  connect(&direct_download_card_->download_internal_button(), &QPushButton::clicked, this,
          [this, &context] { on_download_internal(*this, context); });
  connect(&direct_download_card_->download_idm_button(), &QPushButton::clicked, this,
          [this, &context] { on_download_idm(*this, context); });
}

// Defined here and not inline, because destroying the unique_ptr members needs QtUserInterface and
// TelegramPosting as complete types.
MainWindow::~MainWindow() = default;

base::UserInterface& MainWindow::ui() {
  return *ui_;
}

// Adds the rows in display order, since a vertical layout shows its items in the order they are
// added. The member pointers set on the way do not own their widgets: these belong to the card
// through their parent and go with it.
QWidget* MainWindow::build_main_card(QWidget* parent) {
  QFrame* card = make_card(parent, QStringLiteral("main_card"), 15);
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  layout->addWidget(build_header(card));
  layout->addSpacing(10);
  layout->addWidget(build_link_card(card));
  layout->addSpacing(kCardGap);

  QFrame* trailer =
      make_switch_card(card, QStringLiteral("trailer_card"), QStringLiteral("🎥 تنظیمات تیزر"), 6,
                       QStringLiteral("ذخیره تیزرها"))
          .card;
  // findChild searches the card's descendants and gives null when there is no QCheckBox. The next
  // line dereferences the result at once, so make_switch_card must have created the box inside the
  // card.
  var_trailer_ = trailer->findChild<QCheckBox*>();
  var_trailer_->setObjectName(QStringLiteral("var_trailer"));
  custom_poster_card_ = new CustomPosterCard(card, kit_, state_, dialogs_, log_);
  layout->addLayout(card_pair(trailer, custom_poster_card_));
  layout->addSpacing(kCardGap);

  // The path field of this card is what direct_download_target falls back to while no movie folder
  // is known.
  save_card_ = new SaveCard(card, kit_, dialogs_, default_save_location());
  direct_download_card_ = new DirectDownloadCard(card, kit_, log_);
  layout->addLayout(card_pair(save_card_, direct_download_card_));
  layout->addSpacing(kCardGap);

  const SwitchCard icon = make_switch_card(card, QStringLiteral("icon_card"),
                                           QStringLiteral("🖼 تنظیمات آیکون"), 8,
                                           QStringLiteral("ساخت آیکون پوشه برای هر فیلم"));
  var_make_icon_ = icon.check_box;
  var_make_icon_->setObjectName(QStringLiteral("var_make_icon"));
  dubsub_card_ = new DubSubCard(card);
  layout->addLayout(card_pair(icon.card, dubsub_card_));

  layout->addSpacing(15);
  layout->addWidget(build_action_frame(card));
  layout->addSpacing(kCardGap);
  layout->addWidget(build_progress_frame(card));
  // Takes up the card's spare height, so the rows above stay together at the top.
  layout->addStretch(1);
  return card;
}

QWidget* MainWindow::build_header(QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setObjectName(QStringLiteral("header"));
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  auto* heading = make_label(header, QStringLiteral("🎬 لینک IMDb فیلمها را وارد کنید:"), 18, true,
                             colours::HEADING);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  // fromUtf8 gets a bare pointer here and reads up to the terminating zero, so VERSION must stay a
  // null-terminated literal and not become a slice of a longer text.
  auto* version_label =
      make_label(header, QStringLiteral("نسخه %1").arg(QString::fromUtf8(base::VERSION.data())), 11,
                 false, colours::MUTED);
  version_label->setObjectName(QStringLiteral("version_label"));
  version_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(version_label);
  return header;
}

QWidget* MainWindow::build_link_card(QWidget* parent) {
  QFrame* card = make_card(parent, QStringLiteral("urls_section"));
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  layout->addWidget(make_label(card, QStringLiteral("🔗 لینکهای IMDb"), 14, true, colours::HEADING),
                    0, Qt::AlignLeft);
  layout->addSpacing(8);
  // LinkList installs its own QVBoxLayout on this widget, so it must be handed over without a
  // layout.
  auto* urls_frame = new QWidget(card);
  urls_frame->setObjectName(QStringLiteral("urls_frame"));
  link_list_ = new LinkList(kit_, *urls_frame, log_);
  // The first row. remove_url_field refuses to drop the last one, so texts() has at least one
  // entry from here on.
  link_list_->add_url_field();
  layout->addWidget(urls_frame);
  layout->addSpacing(8);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->addStretch(1);
  // Empties the fields but keeps the rows; taking a row away is the job of the next button.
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
  buttons->addWidget(clear_all);
  buttons->addWidget(remove);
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
  build_button_->setFixedHeight(38);
  // The window keeps ownership of telegram_; the share window only gets a bare pointer, which is
  // valid no longer than this window.
  share_button_ = kit_.create_rounded_button(
      frame, QStringLiteral("📋 نمایش اطلاعات برای اشتراک"),
      [this] { show_movie_info_window(*this, dialogs_, state_, telegram_.get()); },
      QStringLiteral("info"));
  share_button_->setObjectName(QStringLiteral("share_button"));
  auto_post_ = new QCheckBox(QStringLiteral("ارسال خودکار به کانال تلگرام"), frame);
  auto_post_->setObjectName(QStringLiteral("auto_post_switch"));
  // Set before toggled is connected, so showing the stored value does not write it straight back
  // to the settings.
  auto_post_->setChecked(telegram::auto_post_enabled(store::load_user_settings(context_)));
  // A toggle is handed to change_one_setting at once, so there is no separate save step.
  // auto_post_enabled() reads the box, not the stored setting.
  connect(auto_post_, &QCheckBox::toggled, this,
          [this](bool on) { sharing::change_one_setting(context_, telegram::AUTO_POST_KEY, on); });
  layout->addSpacing(10);
  layout->addWidget(build_button_, 0, Qt::AlignHCenter);
  layout->addSpacing(10 + 5);
  layout->addWidget(share_button_, 0, Qt::AlignHCenter);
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

  const RoundedText pane = kit_.create_rounded_text(card, 8);
  pane.text->setObjectName(QStringLiteral("text_log"));
  // Blocks the user's edits only; text added by code still goes in, which log_message needs.
  pane.text->setReadOnly(true);
  pane.text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  pane.text->setWordWrapMode(QTextOption::WordWrap);
  // With the bar always shown, the wrap width does not jump when the lines outgrow the pane.
  pane.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // From here on log lines reach the pane. Lines logged earlier, for instance while
  // build_main_card ran, go only to the console.
  log_.attach(*pane.text);
  layout->addWidget(pane.frame, 1);
  return card;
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

// Pairs the typed link with a destination folder. Neither is checked here: an empty link field
// gives an empty link, so the caller has to deal with that.
DirectDownloadTarget MainWindow::direct_download_target() const {
  DirectDownloadTarget target;
  target.link = direct_download_card_->entry_custom_url().text().trimmed();
  // The last movie's folder wins over the save path field: with last_movie_folder set to /movies/A
  // the field is ignored, and without it the trimmed field text is used, which may be empty.
  if (state_.last_movie_folder) {
    // fromStdString expects UTF-8, which utf8_of supplies; path::string() would give the native
    // narrow encoding on Windows and could garble Persian folder names.
    target.destination = QString::fromStdString(base::utf8_of(*state_.last_movie_folder));
  } else {
    target.destination = save_card_->entry_save_path().text().trimmed();
  }
  return target;
}

}  // namespace reelnest::gui
