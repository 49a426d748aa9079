/*
 * Wraps the Fusion style and draws one extra outline over check boxes and radio buttons, in a
 * colour mixed from the palette at each paint, so it follows theme changes.
 */
#include "gui/kit/program_style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace reelnest::gui {
namespace {

// How much of the text colour the outline takes, the rest being the window's: at 70 % the
// outline keeps well over 3 : 1 against the window in both themes, yet is lighter than the text.
constexpr double OUTLINE_SHARE_OF_TEXT = 0.7;

QColor outline_colour(const QPalette& palette, bool enabled) {
  // An enabled control uses the active group even in an unfocused window, so its outline does not
  // change with focus.
  const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
  const QColor text = palette.color(group, QPalette::WindowText);
  const QColor window = palette.color(group, QPalette::Window);
  const auto mixed = [](int a, int b) {
    // Mixed per channel and cut to a whole number: text 0 on window 240 gives 0 * 0.7 + 240 * 0.3
    // = 72.
    return static_cast<int>(a * OUTLINE_SHARE_OF_TEXT + b * (1.0 - OUTLINE_SHARE_OF_TEXT));
  };
  return QColor(mixed(text.red(), window.red()), mixed(text.green(), window.green()),
                mixed(text.blue(), window.blue()));
}

class ChoiceOutlineStyle : public QProxyStyle {
 public:
  ChoiceOutlineStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Fusion paints first; the other way round it would cover the outline.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
    painter->setPen(
        QPen(outline_colour(option->palette, option->state.testFlag(State_Enabled)), 1));
    painter->setBrush(Qt::NoBrush);
    // Half a pixel inward on each side keeps the 1-pixel line inside the rectangle: for 0 to 16 it
    // runs from 0.5 to 15.5.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton) {
      painter->drawEllipse(box);
    } else {
      painter->drawRect(box);
    }
    painter->restore();
  }
};

}  // namespace

QStyle* create_program_style() {
  return new ChoiceOutlineStyle;
}

}  // namespace reelnest::gui
