/*
 * Carries the main window's choices from one run to the next through a single member of the user
 * settings. At start that member is read once, and each part of the right type is put into the
 * window's own widgets. An event filter on the window then gathers the current state at every
 * close event and merges it into the stored member. The theme takes a path of its own: it is
 * written when chosen, and the merge at closing leaves it alone because the gathered state has no
 * theme in it.
 */
#include "gui/shell/saved_choices.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <string>

#include "core/store/user_settings.h"
#include "gui/batch/save_card.h"
#include "gui/kit/themes.h"
#include "gui/shell/main_window.h"
#include "gui/shell/screen_fit.h"
#include "gui/shell/switch_cards.h"

namespace reelnest::gui {
namespace {

// A window smaller than this was not sized by the user; it is not restored.
constexpr int LEAST_RESTORED_SIDE = 200;
// The log line for a stored choice of another type; the member's name follows.
constexpr const char* WRONG_TYPE_LINE =
    "انتخاب ذخیره‌شده پنجره نوع نادرستی دارد و به کار "
    "نرفت: "
    "window_choices.";

// The window must already hold a check box of this object name: findChild gives null for a missing
// one, and the result is dereferenced at once.
QCheckBox& switch_named(MainWindow& window, const char* name) {
  return *window.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Finds the card by the object name its constructor sets, so the two strings must stay the same.
DubSubCard& dubsub_card(MainWindow& window) {
  return *window.findChild<DubSubCard*>(QStringLiteral("dubsub_card"));
}

// The member `key` of `choices` when it has the type `is_type` asks for; a member of another
// type is told in the log and passed over.
template <typename IsType>
const store::Json* member(const store::Json& choices, const char* key, IsType is_type,
                          const base::Context& context) {
  const auto found = choices.find(key);
  // A missing member is normal, as on a first start, and is passed over without a log line.
  if (found == choices.end()) {
    return nullptr;
  }
  if (!is_type(*found)) {
    context.log.warning(std::string(WRONG_TYPE_LINE) + key);
    return nullptr;
  }
  // Points into `choices`, so it is good only while that object lives unchanged.
  return &*found;
}

bool is_bool(const store::Json& value) {
  return value.is_boolean();
}
bool is_string(const store::Json& value) {
  return value.is_string();
}
bool is_object(const store::Json& value) {
  return value.is_object();
}

// Place and size are applied only when both sides are large enough; the maximized flag is read
// separately and applies even when they are not.
void restore_geometry(MainWindow& window, const store::Json& geometry) {
  const auto number = [&geometry](const char* key) {
    const auto found = geometry.find(key);
    // A missing or non-integer number counts as 0. Without a stored width the rectangle is 0 wide,
    // under the least side, and is not restored; without a stored x the window merely starts from
    // x 0.
    return found != geometry.end() && found->is_number_integer() ? found->get<int>() : 0;
  };
  const QRect saved(number("x"), number("y"), number("width"), number("height"));
  if (saved.width() >= LEAST_RESTORED_SIDE && saved.height() >= LEAST_RESTORED_SIDE) {
    // The screen under the saved place, or the primary one when that screen is gone.
    QScreen* screen = QGuiApplication::screenAt(saved.center());
    if (screen == nullptr) {
      screen = QGuiApplication::primaryScreen();
    }
    // No frame is counted, as the window is not shown yet. Saved at x 1800 with width 800, on a
    // single screen whose available area runs from 0 to 1920, the window opens at x 1120.
    window.setGeometry(screen != nullptr
                           ? fitted_to_screen(saved, QMargins(), screen->availableGeometry())
                           : saved);
  }
  const auto maximized = geometry.find("maximized");
  if (maximized != geometry.end() && maximized->is_boolean() && maximized->get<bool>()) {
    // Comes after setGeometry, so that the saved rectangle is what the window returns to when it
    // is no longer maximized.
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
}

// Watches the window for its close event. The window is its QObject parent and deletes it, so the
// context must outlive the window.
class ChoiceKeeper : public QObject {
 public:
  ChoiceKeeper(MainWindow& window, const base::Context& context)
      : QObject(&window), window_(window), context_(context) {}

 protected:
  // A filter runs before the window's own close handling, so the choices are stored even if that
  // handling then refuses to close. The base result lets the event go on to the window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Close) {
      const store::Json choices = choices_of(window_);
      store::change_user_settings(context_, [&choices](store::Json& settings) {
        store::Json& kept = settings[std::string(WINDOW_CHOICES_KEY)];
        // operator[] makes a null member when none is stored yet; that, or a value of another
        // type, becomes an object before keys are set in it.
        if (!kept.is_object()) {
          kept = store::Json::object();
        }
        // The theme is stored when it is chosen; the rest is the window's now.
        for (const auto& [key, value] : choices.items()) {
          kept[key] = value;
        }
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  MainWindow& window_;
  const base::Context& context_;
};

}  // namespace

// Leaves out the theme on purpose of the merge at closing: a key absent here keeps its stored
// value there.
store::Json choices_of(MainWindow& window) {
  store::Json choices = store::Json::object();
  choices["save_path"] = window.save_card().entry_save_path().text().toStdString();
  choices["trailer"] = window.trailer_enabled();
  choices["make_icon"] = window.make_icon_enabled();
  choices["dubsub_mode"] = window.dubsub_mode().toStdString();
  // The normal geometry is the unmaximized one, so a window closed while maximized still stores
  // the size it goes back to.
  const QRect geometry = window.normalGeometry();
  choices["geometry"] = {{"x", geometry.x()},
                         {"y", geometry.y()},
                         {"width", geometry.width()},
                         {"height", geometry.height()},
                         {"maximized", window.isMaximized()}};
  return choices;
}

void restore_saved_choices(MainWindow& window, const base::Context& context) {
  // Must stay alive through the whole function: `found`, `choices` and every pointer from member()
  // refer into it.
  const store::Json settings = store::load_user_settings(context);
  const auto found = settings.find(std::string(WINDOW_CHOICES_KEY));
  if (found == settings.end() || !found->is_object()) {
    return;
  }
  const store::Json& choices = *found;
  // An empty path is stored like any other at closing, but is passed over here, so the window
  // keeps its own start-up location.
  if (const store::Json* path = member(choices, "save_path", is_string, context);
      path != nullptr && !path->get<std::string>().empty()) {
    const QString folder = QString::fromStdString(path->get<std::string>());
    window.save_card().entry_save_path().setText(folder);
    window.show_save_location(folder);
  }
  if (const store::Json* on = member(choices, "trailer", is_bool, context)) {
    switch_named(window, "var_trailer").setChecked(on->get<bool>());
  }
  if (const store::Json* on = member(choices, "make_icon", is_bool, context)) {
    switch_named(window, "var_make_icon").setChecked(on->get<bool>());
  }
  // A string other than "dub" or "sub" changes nothing, and the card keeps its present choice.
  if (const store::Json* mode = member(choices, "dubsub_mode", is_string, context)) {
    if (mode->get<std::string>() == "dub") {
      dubsub_card(window).dub_button().setChecked(true);
    } else if (mode->get<std::string>() == "sub") {
      dubsub_card(window).sub_button().setChecked(true);
    }
  }
  if (const store::Json* theme = member(choices, "theme", is_string, context)) {
    // Only the dark theme needs a step; "light" or an unknown name leaves the theme the window was
    // built with.
    if (theme->get<std::string>() == DARK_THEME) {
      set_dark_theme(window);
    }
  }
  if (const store::Json* geometry = member(choices, "geometry", is_object, context)) {
    restore_geometry(window, *geometry);
  }
}

// The new filter is not leaked: its constructor makes it a child of the window.
void keep_choices_on_close(MainWindow& window, const base::Context& context) {
  window.installEventFilter(new ChoiceKeeper(window, context));
}

void remember_theme(const base::Context& context, std::string_view theme) {
  store::change_user_settings(context, [theme](store::Json& settings) {
    store::Json& kept = settings[std::string(WINDOW_CHOICES_KEY)];
    // The theme can be chosen before the first close has created the member, so the object is made
    // here too.
    if (!kept.is_object()) {
      kept = store::Json::object();
    }
    kept["theme"] = std::string(theme);
  });
}

}  // namespace reelnest::gui
