/*
 * Builds the cards on which the user sets what a build makes. One function makes a titled card
 * with a single check box and hands back both, while the dubbed-or-subtitled card is a class that
 * keeps its two radio buttons and answers with the chosen mode as a string. The widgets are owned
 * by their Qt parents, so the pointers handed out are not to be deleted by the caller.
 */
#include "gui/shell/switch_cards.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/kit/palette.h"
#include "gui/kit/styles.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {

SwitchCard make_switch_card(QWidget* parent, const QString& name, const QString& title,
                            int space_below_title, const QString& check_text) {
  QFrame* card = make_card(parent, name);
  // The cast is unchecked: it relies on make_card giving the frame a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  layout->addWidget(make_label(card, title, 14, true, colours::HEADING), 0, Qt::AlignLeft);
  layout->addSpacing(space_below_title);
  auto* check_box = new QCheckBox(check_text, card);
  set_named_style(*check_box, "Modern.TCheckbutton");
  mark_themed(*check_box, QStringLiteral("primary"));
  check_box->setChecked(true);
  set_right_to_left(*check_box);
  layout->addWidget(check_box, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return {card, check_box};
}

DubSubCard::DubSubCard(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("dubsub_card"));
  set_named_style(*this, "Card.TFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  layout->addWidget(make_label(this, QStringLiteral("🎭 نوع فیلم"), 14, true, colours::HEADING), 0,
                    Qt::AlignLeft);
  layout->addSpacing(8);

  auto* radio_frame = new QFrame(this);
  radio_frame->setObjectName(QStringLiteral("dubsub_radio_frame"));
  auto* row = new QHBoxLayout(radio_frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(15);
  dub_ = new QRadioButton(QStringLiteral("دوبله (Dub)"), radio_frame);
  sub_ = new QRadioButton(QStringLiteral("زیرنویس (Sub)"), radio_frame);
  for (QRadioButton* button : {dub_, sub_}) {
    button->setFont(ui_font(10));
    set_right_to_left(*button);
    row->addWidget(button);
  }
  row->addStretch(1);
  // A button group is exclusive by default, so checking one button, by click or from code,
  // unchecks the other.
  auto* group = new QButtonGroup(this);
  group->addButton(dub_);
  group->addButton(sub_);
  sub_->setChecked(true);
  layout->addWidget(radio_frame);
  layout->addStretch(1);
}

// One button is checked from construction on, so "not dub" can be read as "sub".
QString DubSubCard::mode() const {
  return dub_->isChecked() ? QStringLiteral("dub") : QStringLiteral("sub");
}

}  // namespace reelnest::gui
