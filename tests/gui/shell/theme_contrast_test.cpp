#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/app/settings.h"
#include "core/store/json_text.h"
#include "gui/kit/themes.h"
#include "gui/sharing/share_window.h"
#include "gui/shell/about_window.h"
#include "gui/shell/advertisement_strip.h"
#include "gui/shell/help_window.h"
#include "gui/store/history_window.h"
#include "gui/telegram/telegram_settings_dialog.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// WCAG's contrast of two colours, worked out here on its own so that the check does not lean on
// the program's sums.
double luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double one = luminance(a);
  const double other = luminance(b);
  return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// What shows behind a text: the colour drawn most often over the widget's area (glyphs cover
// less of it than their background).
QColor most_drawn_colour(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  QRgb most = 0;
  int count = -1;
  for (const auto& [rgb, n] : counts) {
    if (n > count) {
      most = rgb;
      count = n;
    }
  }
  return QColor::fromRgb(most);
}

QString text_of(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return label->text();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    return button->text();
  }
  return {};
}

struct Reading {
  int texts = 0;           // the texts checked
  QStringList unreadable;  // those that fall short, with their colours
};

// Every enabled, visible text of `window` (labels, buttons, check boxes, radio buttons) against
// the pixels behind it in the rendered window: body text needs 4.5 : 1, text of 18 pixels and
// more 3 : 1.
Reading read_texts(QWidget& window) {
  const QImage image = window.grab().toImage();
  Reading reading;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    const QString text = text_of(*widget);
    if (widget->window() != &window || text.trimmed().isEmpty() || !widget->isVisible() ||
        !widget->isEnabled()) {
      continue;
    }
    const QPalette::ColorRole role =
        qobject_cast<QPushButton*>(widget) != nullptr ? QPalette::ButtonText : QPalette::WindowText;
    const QColor foreground = widget->palette().color(role);
    const QColor background =
        most_drawn_colour(image, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
    const double needed = QFontInfo(widget->font()).pixelSize() >= 18 ? 3.0 : 4.5;
    const double ratio = contrast(foreground, background);
    ++reading.texts;
    if (ratio < needed) {
      reading.unreadable << QStringLiteral("%1 (%2): %3 on %4 = %5")
                                .arg(text, widget->objectName(), foreground.name(),
                                     background.name())
                                .arg(ratio, 0, 'f', 2);
    }
  }
  return reading;
}

// Checks the texts of `window`, `least` of them at the least (a window that is not drawn would
// pass without them).
void expect_readable_texts(QWidget& window, const char* name, int least) {
  const Reading reading = read_texts(window);
  EXPECT_GE(reading.texts, least) << name;
  EXPECT_TRUE(reading.unreadable.isEmpty())
      << name << ":\n"
      << reading.unreadable.join(QLatin1Char('\n')).toStdString();
}

// The strongest contrast between a pixel of the choice's box (or circle) and what is drawn
// around the choice: an unchecked box must show on its own, or the choice reads as a label.
double indicator_contrast(QWidget& window, const QImage& image, QAbstractButton& choice) {
  QStyleOptionButton option;
  option.initFrom(&choice);
  const bool radio = qobject_cast<QRadioButton*>(&choice) != nullptr;
  const QRect box = choice.style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, &choice);
  const QPoint origin = choice.mapTo(&window, QPoint(0, 0));
  const QColor around = most_drawn_colour(image, QRect(origin, choice.size()));
  const QRect inside = box.translated(origin).intersected(image.rect());
  double strongest = 1.0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      strongest = std::max(strongest, contrast(QColor::fromRgb(image.pixel(x, y)), around));
    }
  }
  return strongest;
}

struct ThemeWalk {
  const char* name;
  std::vector<void (*)(QMainWindow&)> themes;
};

class ThemeContrastTest : public WindowTest, public ::testing::WithParamInterface<ThemeWalk> {
 protected:
  ThemeContrastTest() {
    window().resize(800, 1000);
    build_advertisement_strip(window(), q("🎁 نسخه حرفه‌ای ریلنست"),
                              app::built_in_settings());
    reelnest::test::write_text(app_.context().paths.user_settings_file,
                               R"({"telegram_chat_id": "@filmchannel"})");
    std::filesystem::create_directories(app_.app_data_dir());
    reelnest::test::write_text(app_.app_data_dir() / "film_history.json",
                               R"([{"title_fa": "آغاز", "title_en": "Inception",
                                    "imdb_code": "tt1375666", "year": "2010",
                                    "date": "2026-03-14 15:09:26"}])");
    state_.last_movie_info = store::Json::parse(R"({
      "info_dict": {"عنوان": "ماتریکس", "سال": "1999"}, "summary": "نئو بیدار میشود.",
      "credits_data": null, "media_type": "movie", "mode": "sub", "number_of_seasons": null,
      "title_en": "The Matrix"})");
    window().show();
    for (void (*theme)(QMainWindow&) : GetParam().themes) {
      theme(window());
    }
  }

  // Opens a child window, checks its texts, closes it.
  void expect_readable(const char* name, int least, const std::function<QDialog*()>& open) {
    QDialog* dialog = open();
    ASSERT_NE(dialog, nullptr) << name;
    dialog->show();
    wait_for(20);
    expect_readable_texts(*dialog, name, least);
    dialog->close();
  }
};

TEST_P(ThemeContrastTest, EveryTextReadsOnWhatIsBehindIt) {
  expect_readable_texts(window(), "main window", 30);
  expect_readable("about", 12,
                  [&] { return show_about(window(), app::built_in_settings().credits); });
  expect_readable("help", 12, [&] { return show_help(window()); });
  expect_readable("history", 5, [&] {
    return show_history_window({window(), dialogs_, app_.context(), window().link_list()});
  });
  expect_readable("share", 8,
                  [&] { return show_movie_info_window(window(), dialogs_, state_, nullptr); });
  expect_readable("telegram settings", 5, [&] {
    return edit_telegram_channel_settings(window(), dialogs_, app_.context());
  });
}

// A control's outline needs 3 : 1 against what is around it to be seen as one.
TEST_P(ThemeContrastTest, EveryUncheckedChoiceShowsItsBox) {
  int choices = 0;
  for (QAbstractButton* choice : window().findChildren<QAbstractButton*>()) {
    const bool radio = qobject_cast<QRadioButton*>(choice) != nullptr;
    if ((!radio && qobject_cast<QCheckBox*>(choice) == nullptr) || !choice->isVisible() ||
        !choice->isEnabled()) {
      continue;
    }
    const bool was_checked = choice->isChecked();
    choice->setAutoExclusive(false);
    choice->setChecked(false);
    ++choices;
    EXPECT_GE(indicator_contrast(window(), window().grab().toImage(), *choice), 3.0)
        << choice->objectName().toStdString() << " " << choice->text().toStdString();
    choice->setChecked(was_checked);
    choice->setAutoExclusive(radio);
  }
  EXPECT_GE(choices, 5);  // the trailer, icon and posting switches, the two kinds
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeContrastTest,
    ::testing::Values(ThemeWalk{"start_up", {}}, ThemeWalk{"light", {set_light_theme}},
                      ThemeWalk{"dark", {set_dark_theme}},
                      ThemeWalk{"light_dark_light",
                                {set_light_theme, set_dark_theme, set_light_theme}},
                      ThemeWalk{"dark_after_light", {set_light_theme, set_dark_theme}}),
    [](const ::testing::TestParamInfo<ThemeWalk>& walk) { return std::string(walk.param.name); });

}  // namespace
}  // namespace reelnest::gui::test
