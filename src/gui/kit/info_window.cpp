#include "gui/kit/info_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/kit/ui_fonts.h"
#include "gui/kit/widget_kit.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {

InfoWindow make_info_window(QWidget& parent, const QString& title, int width, int height) {
  auto* dialog = new QDialog(&parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setFixedSize(width, height);
  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(dialog);
  frame->setObjectName(QStringLiteral("info_content"));
  frame->setFrameShape(QFrame::NoFrame);
  outer->addWidget(frame);
  auto* content = new QVBoxLayout(frame);
  content->setContentsMargins(18, 18, 18, 18);
  content->setSpacing(0);
  return {dialog, content};
}

QLabel* add_info_label(const InfoWindow& window, const QString& text, int point_size, bool bold,
                       const char* colour, Qt::Alignment alignment) {
  auto* label = new QLabel(text, window.content->parentWidget());
  label->setFont(system_font(point_size, bold));
  set_label_colour(*label, colour);
  label->setAlignment(alignment | Qt::AlignVCenter);
  window.content->addWidget(label);
  return label;
}

void add_close_row(const InfoWindow& window, int above, int below) {
  window.content->addStretch(1);
  window.content->addSpacing(above);
  auto* row = new QHBoxLayout;
  QDialog* dialog = window.dialog;
  QPushButton* close = configure_rounded_widgets().create_rounded_button(
      window.content->parentWidget(), QStringLiteral("بستن"), [dialog] { dialog->close(); },
      QStringLiteral("primary"));
  close->setObjectName(QStringLiteral("close_button"));
  row->addWidget(close, 0, Qt::AlignHCenter);
  set_default_button(*dialog, *close);
  window.content->addLayout(row);
  window.content->addSpacing(below);
}

void set_default_button(QDialog& dialog, QPushButton& button) {
  for (QPushButton* other : dialog.findChildren<QPushButton*>()) {
    other->setAutoDefault(false);
    other->setDefault(false);
  }
  button.setDefault(true);
}

void open_modal(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

}  // namespace reelnest::gui
