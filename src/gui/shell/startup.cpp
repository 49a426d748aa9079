#include "gui/shell/startup.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/base/version.h"
#include "core/platform/platform.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/program_style.h"
#include "gui/kit/qt_translation.h"
#include "gui/kit/ui_fonts.h"
#include "gui/shell/advertisement_strip.h"
#include "gui/shell/main_window.h"
#include "gui/shell/menu_bar.h"
#include "gui/shell/saved_choices.h"
#include "gui/shell/tmdb_key_dialog.h"
#include "gui/telegram/pending_posts_offer.h"
#include "gui/update/update_timer.h"

namespace reelnest::gui {

StartedProgram::StartedProgram(std::unique_ptr<app::StartupServices> services,
                               DialogProvider& dialogs, std::unique_ptr<QTranslator> qt_translation)
    : qt_translation_(std::move(qt_translation)),
      services_(std::move(services)),
      window_(std::make_unique<MainWindow>(services_->context(), services_->state(), dialogs)),
      updates_(std::make_unique<update::UpdateServices>(
          update::UpdateServices{services_->context(), services_->settings(), window_->ui(),
                                 update::InstallTarget::running_program()})) {}

// The jobs end first: they use the update services and the start-up services.
StartedProgram::~StartedProgram() {
  window_->jobs().shut_down();
  window_.reset();
  if (qt_translation_) {
    QCoreApplication::removeTranslator(qt_translation_.get());
  }
}

void load_window_icon(QWidget& window, const std::filesystem::path& icon_file) {
  try {
    const QIcon icon(QString::fromStdString(base::utf8_of(icon_file)));
    if (icon.availableSizes().isEmpty()) {
      throw std::runtime_error("cannot read the icon file " + base::utf8_of(icon_file));
    }
    window.setWindowIcon(icon);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "خطا در بارگذاری آیکون: %s\n", e.what());
  }
}

std::unique_ptr<StartedProgram> start_reelnest(DialogProvider& dialogs,
                                               const std::filesystem::path& resource_dir,
                                               const app::EnvironmentLookup& environment) {
  std::unique_ptr<QTranslator> qt_translation = install_qt_translation();
  QApplication::setFont(application_font());
  auto services = std::make_unique<app::StartupServices>(environment);
  // The base look selected before the window's own styles; the window sets those itself as
  // it is built, together with the kit and its contents.
  QApplication::setStyle(create_program_style());
  auto program =
      std::make_unique<StartedProgram>(std::move(services), dialogs, std::move(qt_translation));
  MainWindow& window = program->window();
  arm_background_update_check(window.jobs(), program->updates());
  load_window_icon(window, base::resource_path(resource_dir, "icon.ico"));
  app::StartupServices& started = program->services();
  create_menu({window, dialogs, started.context(), started.settings(), started.state(),
               &program->updates()});
  restore_saved_choices(window, started.context());
  keep_choices_on_close(window, started.context());
  window.log_message(std::string_view("🎬 ریلنست آماده استفاده است!"));
  // A settings file set aside while it was read is told once the window is up.
  const base::Context& context = started.context();
  window.ui().post_to_event_loop(
      [&context, &window] { base::show_user_notices(*context.notices, window.ui()); });
  window.ui().post_to_event_loop([&context, &started, &window, &dialogs] {
    ask_for_missing_tmdb_key(window, context, started.settings(), window.jobs(), dialogs);
  });
  // Posts an earlier run postponed or kept unsent are offered once the window is up.
  window.ui().post_to_event_loop([&started, &window] {
    offer_pending_posts(window.jobs(), window.telegram(), started.settings());
  });
  load_advertisement(window, started.context(), started.settings());
  started.state().last_movie_folder.reset();
  started.state().processed_imdb_ids.clear();
  return program;
}

namespace {

// Under Wine, Qt's GDI font engine crashes while it reads the character map of a fallback font
// Wine hands it (QWindowsFontEngine::getCMap, for the emoji of the labels); Qt's FreeType
// engine reads the font files itself. On Windows the system's own engine stays. A platform the
// user names (QT_QPA_PLATFORM or -platform) wins.
void use_font_engine_wine_can_serve() {
  if (platform::running_under_wine() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  }
}

}  // namespace

int run_reelnest(int argc, char** argv) {
  // Before the QApplication: the version is told without a display and without a window.
  if (platform::window_program_has_console() && argc == 2 &&
      std::string_view(argv[1]) == "--version") {
    std::printf("reelnest %s\n", base::VERSION.data());
    return 0;
  }
  platform::use_utf8_console();
  use_font_engine_wine_can_serve();
  QApplication application(argc, argv);
  QtDialogProvider dialogs;
  std::unique_ptr<StartedProgram> program;
  try {
    program = start_reelnest(dialogs, base::find_resource_dir(base::path_from_utf8(
                                          QCoreApplication::applicationDirPath().toStdString())));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Reelnest cannot start: %s\n", e.what());
    dialogs.show_message(
        nullptr, MessageKind::error, QStringLiteral("خطا"),
        QStringLiteral("اجرای برنامه ممکن نیست:\n%1").arg(QString::fromUtf8(e.what())));
    return 1;
  }
  program->window().show();
  return application.exec();
}

}  // namespace reelnest::gui
