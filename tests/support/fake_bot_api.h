#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/store/json_text.h"

namespace reelnest::test {

// One file part of a multipart request.
struct ReceivedFile {
  std::string filename;
  std::string content_type;
  std::string bytes;
};

// A Bot API request as the fake server parsed it: the text fields of a multipart body (or the
// members of a JSON body, as JSON text for objects and numbers), and the file parts by name.
struct BotApiRequest {
  std::string method;  // "sendMediaGroup"
  std::string token;   // as it stood in the path
  std::map<std::string, std::string> fields;
  std::map<std::string, ReceivedFile> files;
  std::string content_type;
  bool via_proxy = false;
  std::chrono::steady_clock::time_point received;
};

// A fake Telegram Bot API on 127.0.0.1 with a random port: POST /bot{token}/{method}, parsed
// by cpp-httplib's own multipart reader. A request with another token gets 401; answers queued
// for a method are given first, one per request; otherwise getMe, getChat, getChatMember and the
// three send methods answer as Telegram does for a bot that is an admin of the public channel
// "@filmchannel" (id -1001234567890), with message ids counting from 100. The send methods check
// texts, captions and their entities as Telegram does (bot_api_text_rules.h) and answer a 400
// with Telegram's description when they break a rule; the messages they answer carry the text
// and its entities. It also serves as an HTTP proxy for http:// URLs.
class FakeBotApi {
 public:
  static constexpr const char* TOKEN = "123456789:AAHfakeTokenForTests_only-1";

  FakeBotApi();
  ~FakeBotApi();
  FakeBotApi(const FakeBotApi&) = delete;
  FakeBotApi& operator=(const FakeBotApi&) = delete;

  std::string base_url() const;

  // The next request for `method` gets this answer (the body as given).
  void queue_answer(const std::string& method, int status, const std::string& body);
  // {"ok": false, "error_code": code, "description": description [, parameters.retry_after]}
  void queue_refusal(const std::string& method, int code, const std::string& description,
                     int retry_after = -1);
  // getChatMember answers with this member object from now on.
  void set_member(store::Json member);

  std::vector<BotApiRequest> requests() const;
  std::vector<std::string> methods() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace reelnest::test
