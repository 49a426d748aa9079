#include "gui/batch/save_card.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/context_menu.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/palette.h"
#include "gui/kit/styles.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {

QString default_save_location() {
  return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Downloads"));
}

SaveCard::SaveCard(QWidget* parent, const WidgetKit& kit, DialogProvider& dialogs,
                   const QString& initial_folder)
    : QFrame(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("save_card"));
  set_named_style(*this, "Card.TFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);

  layout->addWidget(
      make_label(this, QStringLiteral("📁 محل ذخیره فایلها"), 14, true, colours::HEADING), 0,
      Qt::AlignLeft);
  layout->addSpacing(8);

  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  const RoundedEntry entry = kit.create_rounded_entry(this, 25);
  entry_save_path_ = entry.entry;
  entry_save_path_->setObjectName(QStringLiteral("entry_save_path"));
  entry_save_path_->setAccessibleName(QStringLiteral("محل ذخیره فایلها"));
  entry_save_path_->setText(initial_folder);
  add_context_menu(*entry_save_path_);
  row->addWidget(entry.frame, 1);
  QPushButton* browse = kit.create_rounded_button(
      this, QStringLiteral("📁 انتخاب مسیر"), [this] { browse_save_path(); },
      QStringLiteral("secondary"));
  browse->setObjectName(QStringLiteral("browse_save_path_button"));
  row->addWidget(browse);
  layout->addLayout(row);

  layout->addSpacing(5);
  folder_path_label_ =
      make_label(this, isolate_latin_runs(QStringLiteral("📍 مسیر ذخیره: %1").arg(initial_folder)),
                 10, false, colours::CAPTION);
  folder_path_label_->setObjectName(QStringLiteral("folder_path_label"));
  folder_path_label_->setAlignment(Qt::AlignCenter);
  // A long path may be wider than the card; it wraps instead of widening the window.
  folder_path_label_->setWordWrap(true);
  layout->addWidget(folder_path_label_);
  layout->addStretch(1);
}

void SaveCard::browse_save_path() {
  const std::optional<QString> folder = dialogs_.choose_folder(this, entry_save_path_->text());
  if (!folder) {
    return;
  }
  const QString chosen = QDir::toNativeSeparators(*folder);
  entry_save_path_->setText(chosen);
  show_save_location(chosen);
}

void SaveCard::show_save_location(const QString& folder) {
  folder_path_label_->setText(isolate_latin_runs(QStringLiteral("مسیر ذخیره: %1").arg(folder)));
}

}  // namespace reelnest::gui
