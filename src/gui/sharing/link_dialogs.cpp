/*
 * Builds one small modal form for editing a stored link and uses it for two different links. The
 * two public functions differ only in their texts, the starting value and the setter they wrap in
 * a callback; the shared builder lays out the form and runs that callback on save. The callbacks
 * keep references to the caller's context and links, so both must outlive the open dialog.
 */
#include "gui/sharing/link_dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <functional>

#include "gui/kit/dialog_provider.h"
#include "gui/kit/info_window.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/ui_fonts.h"
#include "gui/kit/widget_kit.h"
#include "gui/kit/window_parts.h"

namespace reelnest::gui {
namespace {

// `title` also serves as the entry's accessible name, and `saved` is the message shown once the
// link is stored.
struct LinkDialogTexts {
  QString title;
  QString label;
  QString saved;
};

using StoreLink = std::function<void(std::string link)>;

QDialog* open_link_dialog(QWidget& parent, DialogProvider& dialogs, const LinkDialogTexts& texts,
                          const std::string& current, StoreLink store) {
  auto* dialog = new QDialog(&parent);
  dialog->setObjectName(QStringLiteral("link_dialog"));
  // The dialog frees itself when closed, so the returned pointer is valid only until then.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(texts.title);
  dialog->setFixedSize(520, 160);
  // The parent's window colour is read once, here, and written into the rule as a colour name.
  dialog->setStyleSheet(QStringLiteral("QDialog, QLabel { background: %1; }")
                            .arg(parent.palette().color(QPalette::Window).name()));
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(16, 14, 16, 0);
  layout->setSpacing(0);
  layout->addWidget(make_label(dialog, isolate_latin_runs(texts.label), 11, true, "#2c3e50"), 0,
                    Qt::AlignLeft);
  layout->addSpacing(6);

  const WidgetKit kit = configure_rounded_widgets();
  const RoundedEntry entry = kit.create_rounded_entry(dialog, 40);
  entry.entry->setObjectName(QStringLiteral("link_entry"));
  entry.entry->setAccessibleName(texts.title);
  entry.entry->setText(QString::fromStdString(current));
  layout->addWidget(entry.frame);
  layout->addSpacing(12);

  QLineEdit* line = entry.entry;
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addStretch(1);
  QPushButton* close = kit.create_rounded_button(
      dialog, QStringLiteral("❌ بستن"), [dialog] { dialog->close(); }, QStringLiteral("secondary"));
  close->setObjectName(QStringLiteral("close_button"));
  // The slot runs after this function has returned, so `texts` and `store` are captured as copies.
  // `dialogs` and `parent` are captured by reference and must still exist when the button is
  // pressed.
  QPushButton* save = kit.create_rounded_button(
      dialog, QStringLiteral("💾 ذخیره"),
      [dialog, line, &dialogs, &parent, texts, store] {
        store(line->text().trimmed().toStdString());
        dialogs.show_message(&parent, MessageKind::info, QStringLiteral("ذخیره شد"), texts.saved);
        dialog->close();
      },
      QStringLiteral("success"));
  save->setObjectName(QStringLiteral("save_button"));
  set_default_button(*dialog, *save);
  row->addWidget(close);
  row->addWidget(save);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addSpacing(12);
  open_modal(*dialog);
  return dialog;
}

// For the host "example.org" the result is " (example.org/...):". The size is passed along because
// a string_view need not end in a null character.
QString form_hint(std::string_view host) {
  return QStringLiteral(" (%1/...):")
      .arg(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())));
}

}  // namespace

QDialog* edit_telegram_channel_link(QWidget& parent, DialogProvider& dialogs,
                                    const base::Context& context, sharing::ChannelLinks& links) {
  return open_link_dialog(
      parent, dialogs,
      {QStringLiteral("ویرایش لینک کانال تلگرام"),
       QStringLiteral("لینک کانال تلگرام") + form_hint(sharing::TELEGRAM_LINK_HOST),
       QStringLiteral("لینک کانال تلگرام ذخیره شد ✅")},
      links.telegram_channel_link, [&context, &links](std::string link) {
        sharing::set_telegram_channel_link(context, links, std::move(link));
      });
}

QDialog* edit_whatsapp_group_link(QWidget& parent, DialogProvider& dialogs,
                                  const base::Context& context, sharing::ChannelLinks& links) {
  return open_link_dialog(
      parent, dialogs,
      {QStringLiteral("ویرایش لینک گروه واتساپ"),
       QStringLiteral("لینک گروه واتساپ") + form_hint(sharing::WHATSAPP_GROUP_HOST),
       QStringLiteral("لینک گروه واتساپ ذخیره شد ✅")},
      links.whatsapp_group_link, [&context, &links](std::string link) {
        sharing::set_whatsapp_group_link(context, links, std::move(link));
      });
}

}  // namespace reelnest::gui
