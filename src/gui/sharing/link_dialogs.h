#pragma once

#include "core/base/context.h"
#include "core/sharing/channel_links.h"

class QDialog;
class QWidget;

namespace reelnest::gui {

class DialogProvider;

// The small modal dialogs that edit the Telegram channel and WhatsApp group links. Save stores
// the trimmed text (any text, empty too), says so in an information box and closes; close
// closes without saving. Each returns the open dialog.
QDialog* edit_telegram_channel_link(QWidget& parent, DialogProvider& dialogs,
                                    const base::Context& context, sharing::ChannelLinks& links);
QDialog* edit_whatsapp_group_link(QWidget& parent, DialogProvider& dialogs,
                                  const base::Context& context, sharing::ChannelLinks& links);

}  // namespace reelnest::gui
