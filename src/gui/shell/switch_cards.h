#pragma once

#include <QFrame>
#include <QString>

class QCheckBox;
class QRadioButton;

// The build switches: trailer shortcuts, folder icons, dubbed or subtitled.
namespace reelnest::gui {

// A card with a title and one "Modern.TCheckbutton" check box, on by default.
struct SwitchCard {
  QFrame* card;
  QCheckBox* check_box;
};

SwitchCard make_switch_card(QWidget* parent, const QString& name, const QString& title,
                            int space_below_title, const QString& check_text);

// `dubsub_card`: "دوبله (Dub)" and "زیرنویس (Sub)", exactly one chosen, "sub" at start.
class DubSubCard : public QFrame {
  Q_OBJECT

 public:
  explicit DubSubCard(QWidget* parent);

  // "dub" or "sub".
  QString mode() const;
  QRadioButton& dub_button() { return *dub_; }
  QRadioButton& sub_button() { return *sub_; }

 private:
  QRadioButton* dub_;
  QRadioButton* sub_;
};

}  // namespace reelnest::gui
