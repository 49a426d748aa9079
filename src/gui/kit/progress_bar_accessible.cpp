/*
 * Lets Qt's accessibility layer read a RoundedProgressBar as a value between 0 and 100. Installing
 * registers a factory; Qt calls it with an object whose interface it needs, and the factory wraps
 * a bar or declines. The wrapper stores no value: each query works out the percentage afresh from
 * the bar's maximum and shown value.
 */
#include "gui/kit/progress_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "core/base/progress_geometry.h"
#include "gui/kit/rounded_progress_bar.h"

namespace reelnest::gui {
namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ProgressBarAccessible(RoundedProgressBar* bar)
      : QAccessibleWidget(bar, QAccessible::ProgressBar), bar_(bar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) {
      // The cast matters: with two base classes the value interface sits at its own address in the
      // object, and Qt turns the bare pointer straight back into that type.
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return QStringLiteral("%1%").arg(qRound(percentage()));
    }
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return percentage(); }
  void setCurrentValue(const QVariant&) override {}  // the run sets the bar, never the user
  QVariant maximumValue() const override { return 100.0; }
  QVariant minimumValue() const override { return 0.0; }
  QVariant minimumStepSize() const override { return 1.0; }

 private:
  double percentage() const {
    // Reads the shown value, so during an animation the percentage follows the drawing.
    return base::progress_percentage(bar_->maximum(), bar_->shown_value());
  }

  RoundedProgressBar* bar_;
};

QAccessibleInterface* progress_bar_interface(const QString&, QObject* object) {
  if (auto* bar = qobject_cast<RoundedProgressBar*>(object)) {
    return new ProgressBarAccessible(bar);
  }
  // Null tells Qt that this factory doesn't serve the object.
  return nullptr;
}

}  // namespace

void install_progress_bar_accessibility() {
  // Qt keeps the factories for the program run; one registration serves every bar.
  static const bool INSTALLED = [] {
    QAccessible::installFactory(progress_bar_interface);
    return true;
  }();
  static_cast<void>(INSTALLED);
}

}  // namespace reelnest::gui
