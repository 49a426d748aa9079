/*
 * Reads the channel links and their show switches from the user settings and stores later changes.
 * read_channel_links builds a ChannelLinks with a default for whatever is missing. Each setter
 * updates the caller's copy first and then saves that one key through change_one_setting, so the
 * running program and the settings file get the same value.
 */
#include "core/sharing/channel_links.h"

#include "core/store/user_settings.h"

namespace reelnest::sharing {
namespace {

// Only a missing or non-text member takes the fallback. Empty text is kept as it is, so a link the
// user has cleared does not turn back into the default.
std::string text_member(const store::Json& settings, std::string_view key,
                        std::string_view fallback) {
  const auto it = settings.find(key);
  return (it != settings.end() && it->is_string()) ? it->get<std::string>() : std::string(fallback);
}

// A missing switch is on, but one present as null is off, because setting_truth_value counts null
// as no.
bool switch_member(const store::Json& settings, std::string_view key) {
  const auto it = settings.find(key);
  return it == settings.end() || setting_truth_value(*it);
}

}  // namespace

std::string default_telegram_channel_link() {
  return std::string(TELEGRAM_LINK_HOST) + "/YourChannelHere";
}

bool setting_truth_value(const store::Json& value) {
  switch (value.type()) {
    case store::Json::value_t::null:
    case store::Json::value_t::discarded:
      return false;
    case store::Json::value_t::boolean:
      return value.get<bool>();
    case store::Json::value_t::number_integer:
    case store::Json::value_t::number_unsigned:
    case store::Json::value_t::number_float:
      // Reading all three number kinds as double lets one comparison serve them: 0 and 0.0 are no,
      // while -1 and 0.5 are yes.
      return value.get<double>() != 0.0;
    case store::Json::value_t::string:
      // Only the length matters, so the text "0" is yes.
      return !value.get_ref<const std::string&>().empty();
    case store::Json::value_t::array:
    case store::Json::value_t::object:
    case store::Json::value_t::binary:
      return !value.empty();
  }
  // The switch names every JSON type, so this is reached only by a value outside the enumeration.
  return true;
}

ChannelLinks read_channel_links(const store::Json& user_settings,
                                std::string_view default_whatsapp_group_link) {
  // Anything but an object, such as null, is replaced by an empty object, so that all four values
  // fall back to their defaults.
  const store::Json settings = user_settings.is_object() ? user_settings : store::Json::object();
  return ChannelLinks{
      .telegram_channel_link =
          text_member(settings, TELEGRAM_CHANNEL_LINK_KEY, default_telegram_channel_link()),
      .whatsapp_group_link =
          text_member(settings, WHATSAPP_GROUP_LINK_KEY, default_whatsapp_group_link),
      .show_telegram_link = switch_member(settings, SHOW_TELEGRAM_LINK_KEY),
      .show_whatsapp_link = switch_member(settings, SHOW_WHATSAPP_LINK_KEY),
  };
}

void change_one_setting(const base::Context& context, std::string_view key,
                        const store::Json& value) {
  store::change_user_settings(context,
                              [&](store::Json& settings) { settings[std::string(key)] = value; });
}

void set_telegram_channel_link(const base::Context& context, ChannelLinks& links,
                               std::string link) {
  // The text is moved into the member, which leaves the parameter unspecified; the next line
  // therefore stores the member. If storing throws, the member already holds the new link.
  links.telegram_channel_link = std::move(link);
  change_one_setting(context, TELEGRAM_CHANNEL_LINK_KEY, links.telegram_channel_link);
}

void set_whatsapp_group_link(const base::Context& context, ChannelLinks& links, std::string link) {
  links.whatsapp_group_link = std::move(link);
  change_one_setting(context, WHATSAPP_GROUP_LINK_KEY, links.whatsapp_group_link);
}

void set_show_telegram_link(const base::Context& context, ChannelLinks& links, bool show) {
  links.show_telegram_link = show;
  change_one_setting(context, SHOW_TELEGRAM_LINK_KEY, show);
}

void set_show_whatsapp_link(const base::Context& context, ChannelLinks& links, bool show) {
  links.show_whatsapp_link = show;
  change_one_setting(context, SHOW_WHATSAPP_LINK_KEY, show);
}

}  // namespace reelnest::sharing
