#include "gui/kit/window_parts.h"

#include <QVBoxLayout>
#include <cstring>

#include "gui/kit/styles.h"
#include "gui/kit/theme_colours.h"
#include "gui/kit/ui_fonts.h"

namespace reelnest::gui {
namespace {

struct ColourRole {
  const char* colour;
  TextRole role;
};

// The colours the windows give their texts in the start-up look, and what each is for.
constexpr ColourRole COLOUR_ROLES[] = {
    {"#2c3e50", TextRole::heading},
    {"#34495e", TextRole::caption},
    {"#7f8c8d", TextRole::muted},
    {"#95a5a6", TextRole::hint},
    {"#888", TextRole::hint},
    {"#3498db", TextRole::link},
    {"#27ae60", TextRole::chosen},
    {"#1e8449", TextRole::success},
    {"#c0392b", TextRole::error},
    {"#d35400", TextRole::warning},
    {"#b8860b", TextRole::advertisement},
};

TextRole role_of(const char* colour) {
  for (const ColourRole& entry : COLOUR_ROLES) {
    if (std::strcmp(entry.colour, colour) == 0) {
      return entry.role;
    }
  }
  return TextRole::body;
}

}  // namespace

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
  // The colour comes from the theme's rules, never from a rule of the label's own, which would
  // keep it through a change of theme.
  label.setStyleSheet(QString());
  set_text_role(label, role_of(colour));
}

}  // namespace reelnest::gui
