/*
 * Lets the user enter, test and save the TMDB key and the proxy. The dialog starts with the stored
 * values. A test sends the typed values to a background job, whose answer is posted back to the
 * window's thread and shown if the dialog still exists. Saving writes both values and closes the
 * dialog only when nothing was thrown. At start the same dialog is offered when the resolved
 * settings have no key.
 */
#include "gui/shell/tmdb_key_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/tmdb_key.h"
#include "core/metadata/tmdb_key_check.h"
#include "core/store/user_settings.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/text_direction.h"

namespace reelnest::gui {
namespace {

constexpr const char* TMDB_API_PAGE = "https://www.themoviedb.org/settings/api";
constexpr const char* PROXY_MEMBER = "proxy";
constexpr int MIN_WIDTH = 460;

// A missing proxy, or one that is not a string, reads as an empty text, which the dialog shows as
// no proxy.
QString proxy_of(const base::Context& context) {
  const store::Json settings = store::load_user_settings(context);
  const auto proxy = settings.find(PROXY_MEMBER);
  return proxy != settings.end() && proxy->is_string()
             ? QString::fromStdString(proxy->get<std::string>())
             : QString();
}

QLabel* wrapped_label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Keeps references to the context, the runner and the dialog provider, so all three must outlive
// the dialog. The widgets made here belong to it through Qt's parent links.
TmdbKeyDialog::TmdbKeyDialog(QWidget* parent, const base::Context& context, JobRunner& jobs,
                             DialogProvider& dialogs)
    : QDialog(parent), context_(context), jobs_(jobs), dialogs_(dialogs) {
  setObjectName(QStringLiteral("tmdb_key_dialog"));
  setWindowTitle(QStringLiteral("تنظیمات TMDB"));
  setMinimumWidth(MIN_WIDTH);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrapped_label(
      QStringLiteral("اطلاعات فیلمها از سایت TMDB گرفته می‌شود و "
                     "برای آن یک کلید API (v3) لازم "
                     "است. کلید را از صفحهٔ API حساب TMDB خود بگیرید:"),
      this));
  auto* page = new QLabel(
      QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(TMDB_API_PAGE)), this);
  page->setObjectName(QStringLiteral("tmdb_api_page"));
  page->setOpenExternalLinks(true);
  page->setTextInteractionFlags(Qt::TextBrowserInteraction);
  layout->addWidget(page);

  auto* form = new QFormLayout();
  // Shows the saved key, not one from the environment; the note added further down tells the user
  // when the environment variable overrides it.
  key_ = new QLineEdit(QString::fromStdString(app::load_saved_tmdb_key(context)), this);
  key_->setObjectName(QStringLiteral("tmdb_key_entry"));
  key_->setEchoMode(QLineEdit::Password);
  key_->setAccessibleName(QStringLiteral("کلید API سایت TMDB"));
  form->addRow(QStringLiteral("کلید API:"), key_);
  proxy_ = new QLineEdit(proxy_of(context), this);
  proxy_->setObjectName(QStringLiteral("proxy_entry"));
  proxy_->setPlaceholderText(QStringLiteral("http://127.0.0.1:8080"));
  proxy_->setAccessibleName(QStringLiteral("پروکسی"));
  form->addRow(QStringLiteral("پروکسی:"), proxy_);
  layout->addLayout(form);
  layout->addWidget(wrapped_label(
      QStringLiteral("پروکسی برای همهٔ درخواستهای برنامه است و پس از اجرای دوبارهٔ برنامه به کار "
                     "می‌رود؛ خالی یعنی بدون پروکسی."),
      this));
  // An unset variable and one set to an empty text are treated alike: no note is shown.
  if (!app::process_environment(app::TMDB_KEY_VARIABLE).value_or("").empty()) {
    layout->addWidget(wrapped_label(
        QStringLiteral("متغیر محیطی REELNEST_TMDB_API_KEY تنظیم شده است و بر این کلید مقدم است."),
        this));
  }

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("tmdb_key_status"));
  status_->setWordWrap(true);
  layout->addWidget(status_);

  auto* buttons = new QDialogButtonBox(this);
  test_ = buttons->addButton(QStringLiteral("🧪 آزمایش کلید"),
                             QDialogButtonBox::ActionRole);
  // Push buttons in a dialog are auto-default unless told otherwise, and would take over Enter
  // when focused. Turning that off here and on the cancel button keeps Enter on saving.
  test_->setAutoDefault(false);
  save_ = buttons->addButton(QStringLiteral("💾 ذخیره"), QDialogButtonBox::AcceptRole);
  save_->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("انصراف"), QDialogButtonBox::RejectRole);
  cancel->setAutoDefault(false);
  connect(test_, &QPushButton::clicked, this, [this] { test_key(); });
  // Goes to save() rather than straight to accept(), so that a failed save can keep the dialog
  // open.
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(buttons);
  set_right_to_left(*this);
  // The key and the proxy are Latin text typed left to right.
  key_->setLayoutDirection(Qt::LeftToRight);
  proxy_->setLayoutDirection(Qt::LeftToRight);
}

// Tests what is typed now without storing it: the current settings are copied, and the trimmed key
// and proxy replace those in the copy.
void TmdbKeyDialog::test_key() {
  base::Settings settings = app::current_settings(context_);
  settings.tmdb_api_key = key_->text().trimmed().toStdString();
  settings.proxy = proxy_->text().trimmed().toStdString();
  // Stays disabled until the answer arrives, so one dialog has at most one test running.
  test_->setEnabled(false);
  status_->setText(QStringLiteral("در حال آزمایش کلید…"));
  // Turns null when the dialog is destroyed, which is how the late answer learns that there is
  // nothing left to update.
  QPointer<TmdbKeyDialog> alive(this);
  // The context and the runner outlive the dialog, which may be closed before TMDB answers.
  jobs_.start_in_background(
      [&context = context_, &jobs = jobs_, alive, settings](base::UserInterface&) {
        // Runs on the worker with its own copy of the settings, so later typing does not affect
        // it. No widget may be touched here.
        const metadata::TmdbKeyCheck check = metadata::check_tmdb_key(context, settings);
        // Qt widgets belong to the window's thread, so both the check of `alive` and the updates
        // happen there, where the dialog cannot vanish in between.
        jobs.post_to_window([alive, check] {
          if (alive) {
            alive->status_->setText(QString::fromStdString(check.text));
            alive->test_->setEnabled(true);
          }
        });
      });
}

// Writes the key first, then the proxy. An exception from either is logged and shown, and the
// dialog stays open with the typed text for another try.
void TmdbKeyDialog::save() {
  try {
    app::save_tmdb_key(context_, key_->text().trimmed().toStdString());
    const std::string proxy = proxy_->text().trimmed().toStdString();
    store::change_user_settings(context_, [&proxy](store::Json& settings) {
      // Clearing the entry removes the member instead of storing an empty text.
      if (proxy.empty()) {
        settings.erase(PROXY_MEMBER);
      } else {
        settings[PROXY_MEMBER] = proxy;
      }
    });
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیرهٔ تنظیمات TMDB: ") + error.what());
    dialogs_.show_message(
        this, MessageKind::error, QStringLiteral("خطا"),
        QStringLiteral("تنظیمات TMDB ذخیره نشد:\n%1").arg(QString::fromUtf8(error.what())));
    return;
  }
  context_.log.info("تنظیمات TMDB ذخیره شد");
  accept();
}

void open_tmdb_key_dialog(QWidget& parent, const base::Context& context, JobRunner& jobs,
                          DialogProvider& dialogs) {
  // Lives on the stack while exec() runs its own event loop. Returning destroys it, even with a
  // test still under way, whose answer is then dropped.
  TmdbKeyDialog dialog(&parent, context, jobs, dialogs);
  dialog.exec();
}

void ask_for_missing_tmdb_key(QWidget& parent, const base::Context& context,
                              const base::Settings& settings, JobRunner& jobs,
                              DialogProvider& dialogs) {
  if (!settings.tmdb_api_key.empty()) {
    return;
  }
  // Nothing is stored about a refusal, so a later start without a key asks again.
  if (dialogs.ask_yes_no(
          &parent, QStringLiteral("کلید TMDB"),
          QStringLiteral(
              "برای ساخت پوشه‌ها کلید API سایت TMDB لازم است و "
              "هنوز "
              "وارد نشده است.\n\n"
              "آیا مایلید اکنون آن را وارد کنید؟"))) {
    open_tmdb_key_dialog(parent, context, jobs, dialogs);
  }
}

}  // namespace reelnest::gui
