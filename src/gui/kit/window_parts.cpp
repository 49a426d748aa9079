#include "gui/kit/window_parts.h"

#include <QVBoxLayout>

#include "gui/kit/styles.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {

QFrame* make_card(QWidget* parent, const QString& name, int padding) {
  auto* card = new QFrame(parent);
  card->setObjectName(name);
  set_named_style(*card, "Card.TFrame");
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(0);
  return card;
}

QFrame* make_modern_frame(QWidget* parent, const QString& name, int padding) {
  QFrame* frame = make_card(parent, name, padding);
  set_named_style(*frame, "Modern.TFrame");
  return frame;
}

QLabel* make_label(QWidget* parent, const QString& text, int point_size, bool bold,
                   const char* colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(ui_font(point_size, bold));
  set_label_colour(*label, colour);
  return label;
}

void set_label_colour(QLabel& label, const char* colour) {
  label.setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
}

}  // namespace reelnest::gui
