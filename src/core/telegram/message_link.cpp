/*
 * Reads the message id and the public or private t.me link out of a sent message's JSON. Unusable
 * members give an empty result instead of an error.
 */
#include "core/telegram/message_link.h"

#include "core/telegram/bot_api_numbers.h"

namespace reelnest::telegram {

std::optional<long long> message_id_of(const store::Json& message) {
  if (!message.is_object()) {
    return std::nullopt;
  }
  const auto id = message.find("message_id");
  return id != message.end() ? message_id_in(*id) : std::nullopt;
}

std::string message_link(const store::Json& message) {
  const auto id = message_id_of(message);
  // message.end() stands for "no chat" when the message is not an object, so the test below covers
  // both cases.
  const auto chat = message.is_object() ? message.find("chat") : message.end();
  if (!id || chat == message.end() || !chat->is_object()) {
    return {};
  }
  const auto username = chat->find("username");
  if (username != chat->end() && username->is_string() && !username->get<std::string>().empty()) {
    return "https://t.me/" + username->get<std::string>() + "/" + std::to_string(*id);
  }
  const auto chat_id = chat->find("id");
  const auto chat_number = chat_id != chat->end() ? chat_id_in(*chat_id) : std::nullopt;
  if (chat_number) {
    const std::string digits = std::to_string(*chat_number);
    // A chat id of -1001234567890 gives "1234567890" in the link. An id without the -100 prefix,
    // or with nothing after it, has no such link.
    if (digits.starts_with("-100") && digits.size() > 4) {
      return "https://t.me/c/" + digits.substr(4) + "/" + std::to_string(*id);
    }
  }
  return {};
}

}  // namespace reelnest::telegram
