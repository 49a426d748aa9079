/*
 * Runs an HTTP server on its own thread that records Bot API requests and answers them. A POST is
 * parsed into a BotApiRequest, stored, checked for its token, and then given the oldest queued
 * answer for its method or a default one. The default answers to the send methods pass their texts
 * through text_refusal first. The test's thread and the server's threads share the queues, the
 * member and the recorded requests under one mutex.
 */
#include "support/fake_bot_api.h"

#include <httplib.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/bot_api_text_rules.h"

namespace reelnest::test {
namespace {

struct QueuedAnswer {
  int status;
  std::string body;
};

std::string ok(const store::Json& result) {
  return store::Json{{"ok", true}, {"result", result}}.dump();
}

std::string bad_request(const std::string& description) {
  return store::Json{{"ok", false}, {"error_code", 400}, {"description", description}}.dump();
}

constexpr std::size_t CAPTION_UNITS = 1024;
constexpr std::size_t MESSAGE_UNITS = 4096;

// A text of a message: the text and its entities, as the request named them.
struct SentText {
  std::string text;
  store::Json entities;  // null when the request had none
};

// A missing field and an empty one look the same to the caller.
std::string field(const BotApiRequest& request, const std::string& name) {
  const auto found = request.fields.find(name);
  return found == request.fields.end() ? std::string() : found->second;
}

store::Json json_field(const BotApiRequest& request, const std::string& name) {
  const std::string text = field(request, name);
  // Parsing with exceptions off turns broken JSON into a discarded value. That is neither null nor
  // an array, so text_refusal answers it with a 400, whereas a missing field becomes null and
  // passes.
  return text.empty() ? store::Json() : store::Json::parse(text, nullptr, false);
}

}  // namespace

class FakeBotApi::Impl {
 public:
  Impl() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    });
    // Binding comes before the thread starts, so the port is known and fixed when the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("the fake Bot API could not bind to 127.0.0.1");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the loop to run, for about five seconds at most, so that a test can send its first
    // request at once.
    for (int waited = 0; !server_.is_running() && waited < 5000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~Impl() {
    // stop makes listen_after_bind return. The join must follow, since destroying a thread that is
    // still joinable ends the program.
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }

  void queue(const std::string& method, QueuedAnswer answer) {
    const std::lock_guard lock(mutex_);
    queued_[method].push_back(std::move(answer));
  }

  void set_member(store::Json member) {
    const std::lock_guard lock(mutex_);
    member_ = std::move(member);
  }

  std::vector<BotApiRequest> requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static BotApiRequest parsed(const httplib::Request& request) {
    BotApiRequest parsed;
    std::string path = request.path;
    if (path.rfind("http://", 0) == 0) {
      parsed.via_proxy = true;
      const std::size_t slash = path.find('/', 7);
      path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    // "/bot{token}/{method}"
    if (path.rfind("/bot", 0) == 0) {
      // In "/bot42:x/getMe" the slash is found at 8, which gives the token "42:x" and the method
      // "getMe". A path without "/bot" leaves the token empty and is answered with 401.
      const std::size_t slash = path.find('/', 4);
      parsed.token = path.substr(4, slash == std::string::npos ? std::string::npos : slash - 4);
      parsed.method = slash == std::string::npos ? "" : path.substr(slash + 1);
    }
    parsed.content_type = request.get_header_value("Content-Type");
    parsed.received = std::chrono::steady_clock::now();
    if (request.is_multipart_form_data()) {
      for (const auto& [name, part] : request.files) {
        // A part without a filename counts as a text field. When a name is repeated, the last part
        // wins.
        if (part.filename.empty()) {
          parsed.fields[name] = part.content;
        } else {
          parsed.files[name] = {part.filename, part.content_type, part.content};
        }
      }
    } else if (!request.body.empty()) {
      const store::Json body = store::Json::parse(request.body);
      for (const auto& [name, value] : body.items()) {
        // Strings are stored without their JSON quotes and other values as JSON text, so an
        // entities array reads the same here as from a multipart field, and json_field can parse
        // both.
        parsed.fields[name] = value.is_string() ? value.get<std::string>() : value.dump();
      }
    }
    return parsed;
  }

  // Uses up one message id per call, so the caller must hold mutex_. An empty text leaves out both
  // the text member and its entities.
  store::Json message(const std::string& text_member, const SentText& sent) {
    store::Json message = {
        {"message_id", next_message_id_++},
        {"chat", {{"id", -1001234567890LL}, {"type", "channel"}, {"username", "filmchannel"}}}};
    if (!text_member.empty() && !sent.text.empty()) {
      message[text_member] = sent.text;
      if (sent.entities.is_array() && !sent.entities.empty()) {
        message[text_member == "text" ? "entities" : "caption_entities"] = sent.entities;
      }
    }
    return message;
  }

  // The answer's status and body.
  std::pair<int, std::string> default_answer(const BotApiRequest& request) {
    if (request.method == "getMe") {
      return {200, ok({{"id", 42}, {"is_bot", true}, {"username", "reelnest_test_bot"}})};
    }
    if (request.method == "getChat") {
      return {200, ok({{"id", -1001234567890LL},
                       {"title", "کانال فیلم"},
                       {"type", "channel"},
                       {"username", "filmchannel"}})};
    }
    if (request.method == "getChatMember") {
      return {200, ok(member_)};
    }
    // One entry per message to be sent: a single one for sendMessage and sendPhoto, one per media
    // item for sendMediaGroup.
    std::vector<std::pair<const char*, SentText>> texts;  // the member of each message
    if (request.method == "sendMessage") {
      texts.emplace_back("text", SentText{field(request, "text"), json_field(request, "entities")});
    } else if (request.method == "sendPhoto") {
      texts.emplace_back(
          "caption", SentText{field(request, "caption"), json_field(request, "caption_entities")});
    } else if (request.method == "sendMediaGroup") {
      for (const auto& item : store::Json::parse(request.fields.at("media"))) {
        texts.emplace_back(
            "caption",
            SentText{item.value("caption", ""),
                     item.contains("caption_entities") ? item["caption_entities"] : store::Json()});
      }
    } else {
      return {404, R"({"ok": false, "error_code": 404, "description": "Not Found"})"};
    }
    // The texts are checked before any message is built, so a refused request uses up no message
    // id, even when only the last caption of a group breaks a rule.
    for (const auto& [member, sent] : texts) {
      const bool caption = std::string(member) == "caption";
      if (const auto refusal = text_refusal(sent.text, sent.entities,
                                            caption ? CAPTION_UNITS : MESSAGE_UNITS, caption)) {
        return {400, bad_request(*refusal)};
      }
    }
    store::Json messages = store::Json::array();
    for (const auto& [member, sent] : texts) {
      messages.push_back(message(member, sent));
    }
    // A group of two as the first request answers with an array holding ids 100 and 101. The other
    // send methods answer with the message object itself.
    return {200, ok(request.method == "sendMediaGroup" ? messages : messages[0])};
  }

  void answer(const httplib::Request& request, httplib::Response& response) {
    BotApiRequest received = parsed(request);
    // Held until the answer is complete, because default_answer and message read and change
    // guarded members without locking.
    const std::lock_guard lock(mutex_);
    // Recorded ahead of the token check, so requests() also shows the requests that got 401.
    requests_.push_back(received);
    if (received.token != TOKEN) {
      response.status = 401;
      response.set_content(R"({"ok": false, "error_code": 401, "description": "Unauthorized"})",
                           "application/json");
      return;
    }
    auto& queued = queued_[received.method];
    // A queued answer goes out as it stands: the texts are not checked and no message id is used.
    // A request with a wrong token has returned already and takes nothing from the queue.
    if (!queued.empty()) {
      response.status = queued.front().status;
      response.set_content(queued.front().body, "application/json");
      queued.pop_front();
      return;
    }
    const auto [status, body] = default_answer(received);
    response.status = status;
    response.set_content(body, "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards queued_, member_, requests_ and next_message_id_. port_ needs no lock, as it is set
  // before the thread starts.
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<QueuedAnswer>> queued_;
  store::Json member_ = {{"status", "administrator"}, {"can_post_messages", true}};
  std::vector<BotApiRequest> requests_;
  long long next_message_id_ = 100;
};

FakeBotApi::FakeBotApi() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete Impl only where the class is complete.
FakeBotApi::~FakeBotApi() = default;

std::string FakeBotApi::base_url() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port());
}

void FakeBotApi::queue_answer(const std::string& method, int status, const std::string& body) {
  impl_->queue(method, {status, body});
}

void FakeBotApi::queue_refusal(const std::string& method, int code, const std::string& description,
                               int retry_after) {
  store::Json body = {{"ok", false}, {"error_code", code}, {"description", description}};
  // Zero is sent as a real waiting time, and a negative value leaves the parameters out. The code
  // serves both as the HTTP status and as error_code.
  if (retry_after >= 0) {
    body["parameters"] = {{"retry_after", retry_after}};
  }
  impl_->queue(method, {code, body.dump()});
}

void FakeBotApi::set_member(store::Json member) {
  impl_->set_member(std::move(member));
}

std::vector<BotApiRequest> FakeBotApi::requests() const {
  return impl_->requests();
}

// Methods in the order the requests were recorded, repeats included.
std::vector<std::string> FakeBotApi::methods() const {
  std::vector<std::string> methods;
  for (const BotApiRequest& request : impl_->requests()) {
    methods.push_back(request.method);
  }
  return methods;
}

}  // namespace reelnest::test
