#pragma once

#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The Telegram channel and WhatsApp group links that end a post, with their show switches.
// Start-up reads them from the user settings; every later change is stored under its key.
namespace reelnest::sharing {

inline constexpr std::string_view TELEGRAM_LINK_HOST = "https://t.me";
inline constexpr std::string_view WHATSAPP_GROUP_HOST = "https://chat.whatsapp.com";

inline constexpr std::string_view TELEGRAM_CHANNEL_LINK_KEY = "telegram_channel_link";
inline constexpr std::string_view WHATSAPP_GROUP_LINK_KEY = "whatsapp_group_link";
inline constexpr std::string_view SHOW_TELEGRAM_LINK_KEY = "show_telegram_link";
inline constexpr std::string_view SHOW_WHATSAPP_LINK_KEY = "show_whatsapp_link";

struct ChannelLinks {
  std::string telegram_channel_link;  // TELEGRAM_CHANNEL_LINK
  std::string whatsapp_group_link;    // WHATSAPP_GROUP_LINK
  bool show_telegram_link = true;     // SHOW_TELEGRAM_LINK
  bool show_whatsapp_link = true;     // SHOW_WHATSAPP_LINK
};

// "https://t.me/YourChannelHere"
std::string default_telegram_channel_link();

// JSON false, null, 0, "", [] and {} are no; every other value (the text "false" too) is yes.
bool setting_truth_value(const store::Json& value);

// The four values from the settings object, each falling back to its default when absent.
// A link member that is not text counts as absent.
ChannelLinks read_channel_links(const store::Json& user_settings,
                                std::string_view default_whatsapp_group_link);

// Stores one member: reads the settings file, sets `key` in what it read and writes it back,
// so that every other member survives.
void change_one_setting(const base::Context& context, std::string_view key,
                        const store::Json& value);

void set_telegram_channel_link(const base::Context& context, ChannelLinks& links, std::string link);
void set_whatsapp_group_link(const base::Context& context, ChannelLinks& links, std::string link);
void set_show_telegram_link(const base::Context& context, ChannelLinks& links, bool show);
void set_show_whatsapp_link(const base::Context& context, ChannelLinks& links, bool show);

}  // namespace reelnest::sharing
