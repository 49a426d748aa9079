/*
 * Lays out the card for a direct download link and handles its clear, paste and copy buttons.
 * These three work on the same entry field, and an action that takes effect is reported to the log
 * pane given at construction. The two download buttons are only created and kept as members here,
 * with no action of their own.
 */
#include "gui/batch/direct_download_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/kit/context_menu.h"
#include "gui/kit/log_pane.h"
#include "gui/kit/palette.h"
#include "gui/kit/styles.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {

// The button commands capture `this`. That holds because the buttons are children of the card and
// are deleted with it, so none can be clicked afterwards.
DirectDownloadCard::DirectDownloadCard(QWidget* parent, const WidgetKit& kit, LogPane& log)
    : QFrame(parent), log_(log) {
  setObjectName(QStringLiteral("custom_dl_card"));
  set_named_style(*this, "Card.TFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);

  layout->addWidget(make_label(this, QStringLiteral("🌐 دانلود مستقیم"), 14, true, colours::HEADING),
                    0, Qt::AlignLeft);
  layout->addSpacing(6);
  layout->addWidget(make_label(this, QStringLiteral("آدرس دانلود مستقیم (HTTP/HTTPS):"), 11, false,
                               colours::CAPTION),
                    0, Qt::AlignLeft);
  layout->addSpacing(8);

  // The kit returns a frame with the field already inside. Only the frame is added to the card's
  // layout below; adding the field itself would pull it out of its border.
  const RoundedEntry entry = kit.create_rounded_entry(this, 25);
  entry_custom_url_ = entry.entry;
  entry_custom_url_->setObjectName(QStringLiteral("entry_custom_url"));
  entry_custom_url_->setAccessibleName(QStringLiteral("آدرس دانلود مستقیم"));
  add_context_menu(*entry_custom_url_);
  // A half card is too narrow for a readable link beside three buttons: the link has the
  // card's width and its buttons sit right-aligned under it.
  layout->addWidget(entry.frame);
  layout->addSpacing(6);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  row->addStretch(1);
  QPushButton* clear = kit.create_rounded_button(
      this, QStringLiteral("🗑 پاک کردن"), [this] { on_clear_custom_url(); },
      QStringLiteral("danger"));
  clear->setObjectName(QStringLiteral("clear_custom_url_button"));
  QPushButton* paste = kit.create_rounded_button(
      this, QStringLiteral("📋 چسباندن"), [this] { on_paste_custom_url(); }, QStringLiteral("info"));
  paste->setObjectName(QStringLiteral("paste_custom_url_button"));
  QPushButton* copy = kit.create_rounded_button(
      this, QStringLiteral("📄 کپی"), [this] { on_copy_custom_url(); }, QStringLiteral("secondary"));
  copy->setObjectName(QStringLiteral("copy_custom_url_button"));
  row->addWidget(clear);
  row->addWidget(paste);
  row->addWidget(copy);
  row->addSpacing(12);
  layout->addLayout(row);

  layout->addSpacing(6);
  auto* downloads = new QHBoxLayout;
  downloads->setSpacing(4);
  downloads->addStretch(1);
  // With an empty command the kit connects nothing, so a click on either download button has no
  // effect until `clicked` is connected through the member.
  download_internal_ = kit.create_rounded_button(
      this, QStringLiteral("⬇️ دانلود داخلی"), {}, QStringLiteral("success"));
  download_internal_->setObjectName(QStringLiteral("download_internal_button"));
  download_idm_ = kit.create_rounded_button(this, QStringLiteral("⚡ دانلود با IDM"), {},
                                            QStringLiteral("primary"));
  download_idm_->setObjectName(QStringLiteral("download_idm_button"));
  downloads->addWidget(download_internal_);
  downloads->addWidget(download_idm_);
  // The same 12 pixels as in the row above, so both button rows end at the same edge.
  downloads->addSpacing(12);
  layout->addLayout(downloads);
  // Takes up spare height at the bottom; otherwise a taller card would spread it among the rows.
  layout->addStretch(1);
}

// Replaces the whole field instead of inserting at the cursor. A clipboard that holds no text,
// such as an image alone, leaves the field as it was and logs nothing.
void DirectDownloadCard::on_paste_custom_url() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    return;
  }
  const QString text = clipboard->text();
  if (text.isEmpty()) {
    return;
  }
  entry_custom_url_->setText(text.trimmed());
  log_.log_message(QStringLiteral("لینک از کلیپبورد چسبانده شد ✅"));
}

void DirectDownloadCard::on_clear_custom_url() {
  entry_custom_url_->clear();
  log_.log_message(QStringLiteral("فیلد لینک پاک شد"));
}

// Copies the trimmed text but leaves the field as typed. A blank field returns early, so whatever
// the clipboard already holds is not overwritten with an empty string.
void DirectDownloadCard::on_copy_custom_url() {
  const QString text = entry_custom_url_->text().trimmed();
  if (text.isEmpty()) {
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    return;
  }
  clipboard->setText(text);
  log_.log_message(QStringLiteral("لینک در کلیپبورد کپی شد ✅"));
}

}  // namespace reelnest::gui
