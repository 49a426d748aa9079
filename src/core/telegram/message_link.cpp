/*
 * Derives a message's id and link from the JSON of a sent message, yielding 0 or an empty text
 * when the needed members are missing.
 */
#include "core/telegram/message_link.h"

namespace reelnest::telegram {

long long message_id_of(const store::Json& message) {
  if (!message.is_object()) {
    return 0;
  }
  const auto id = message.find("message_id");
  return id != message.end() && id->is_number_integer() ? id->get<long long>() : 0;
}

std::string message_link(const store::Json& message) {
  const long long id = message_id_of(message);
  const auto chat = message.is_object() ? message.find("chat") : message.end();
  if (id == 0 || chat == message.end() || !chat->is_object()) {
    return {};
  }
  const auto username = chat->find("username");
  // A username wins over the numeric id, which is tried only when the username is missing, not a
  // string or empty.
  if (username != chat->end() && username->is_string() && !username->get<std::string>().empty()) {
    return "https://t.me/" + username->get<std::string>() + "/" + std::to_string(id);
  }
  const auto chat_id = chat->find("id");
  if (chat_id != chat->end() && chat_id->is_number_integer()) {
    const std::string digits = std::to_string(chat_id->get<long long>());
    // The id -1001234567890 gives 1234567890 in the link. A bare "-100" has nothing left after the
    // prefix, so the size must exceed 4.
    if (digits.starts_with("-100") && digits.size() > 4) {
      return "https://t.me/c/" + digits.substr(4) + "/" + std::to_string(id);
    }
  }
  return {};
}

}  // namespace reelnest::telegram
