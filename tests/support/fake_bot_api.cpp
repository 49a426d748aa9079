/*
 * Runs an HTTP server on its own thread that plays the Bot API for tests. Each POST is parsed into
 * a BotApiRequest, recorded, checked for the token and then answered, from the method's queue if
 * that holds something and otherwise by default_answer(). The public class forwards to Impl, where
 * a single mutex guards the queues, the member object, the message ids and the records, because
 * the test's thread uses them while server threads answer.
 */
#include "support/fake_bot_api.h"

#include <httplib.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace reelnest::test {
namespace {

struct QueuedAnswer {
  int status;
  std::string body;
};

std::string ok(const store::Json& result) {
  return store::Json{{"ok", true}, {"result", result}}.dump();
}

}  // namespace

class FakeBotApi::Impl {
 public:
  Impl() {
    // Takes POSTs to whatever path, including the full URLs a proxy client sends; parsed() sorts
    // out the token and the method.
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    });
    // Binding happens before the thread starts, so the port is final once the constructor returns
    // and base_url() needs no lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("the fake Bot API could not bind to 127.0.0.1");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Polls for up to about five seconds, so that the first request, and the stop() of a
    // short-lived test, meet a running loop.
    for (int waited = 0; !server_.is_running() && waited < 5000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // stop() makes listen_after_bind() return, which lets the join finish; only then may the members
  // that the handlers use be destroyed.
  ~Impl() {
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

  // Hands out a copy made under the lock, since a server thread may append to the vector at any
  // moment.
  std::vector<BotApiRequest> requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Uses no members, so answer() can call it before taking the lock.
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
      // In "/bot1:A/getMe" the slash is found at 7, so the token is the 3 characters from 4,
      // "1:A", and the method is "getMe". Without a second slash the rest is the token and the
      // method stays empty.
      const std::size_t slash = path.find('/', 4);
      parsed.token = path.substr(4, slash == std::string::npos ? std::string::npos : slash - 4);
      parsed.method = slash == std::string::npos ? "" : path.substr(slash + 1);
    }
    parsed.content_type = request.get_header_value("Content-Type");
    parsed.received = std::chrono::steady_clock::now();
    if (request.is_multipart_form_data()) {
      for (const auto& [name, part] : request.files) {
        // A part without a file name is an ordinary form field.
        if (part.filename.empty()) {
          parsed.fields[name] = part.content;
        } else {
          parsed.files[name] = {part.filename, part.content_type, part.content};
        }
      }
    } else if (!request.body.empty()) {
      const store::Json body = store::Json::parse(request.body);
      for (const auto& [name, value] : body.items()) {
        // Strings lose their quotes while other values keep their JSON form, so "5" and 5 both
        // arrive as the text 5.
        parsed.fields[name] = value.is_string() ? value.get<std::string>() : value.dump();
      }
    }
    return parsed;
  }

  // Uses up a message id, so the caller must hold the mutex.
  store::Json message(const std::string& text_member, const std::string& text) {
    store::Json message = {
        {"message_id", next_message_id_++},
        {"chat", {{"id", -1001234567890LL}, {"type", "channel"}, {"username", "filmchannel"}}}};
    if (!text_member.empty()) {
      message[text_member] = text;
    }
    return message;
  }

  // Expects the mutex to be held by answer(), as it reads member_ and draws message ids.
  std::string default_answer(const BotApiRequest& request) {
    if (request.method == "getMe") {
      return ok({{"id", 42}, {"is_bot", true}, {"username", "reelnest_test_bot"}});
    }
    if (request.method == "getChat") {
      return ok({{"id", -1001234567890LL},
                 {"title", "کانال فیلم"},
                 {"type", "channel"},
                 {"username", "filmchannel"}});
    }
    if (request.method == "getChatMember") {
      return ok(member_);
    }
    if (request.method == "sendMessage") {
      return ok(message("text", request.fields.count("text") ? request.fields.at("text") : ""));
    }
    if (request.method == "sendPhoto") {
      return ok(
          message("caption", request.fields.count("caption") ? request.fields.at("caption") : ""));
    }
    // The media field holds a JSON array as text. Each item gets its own message and id: as the
    // first send of a test, an album of three gets 100, 101 and 102.
    if (request.method == "sendMediaGroup") {
      store::Json messages = store::Json::array();
      const store::Json media = store::Json::parse(request.fields.at("media"));
      for (const auto& item : media) {
        messages.push_back(message("caption", item.value("caption", "")));
      }
      return ok(messages);
    }
    return R"({"ok": false, "error_code": 404, "description": "Not Found"})";
  }

  void answer(const httplib::Request& request, httplib::Response& response) {
    BotApiRequest received = parsed(request);
    const std::lock_guard lock(mutex_);
    // Recorded before the token check, so requests() also shows the ones refused with 401. Those
    // leave the queued answers untouched.
    requests_.push_back(received);
    if (received.token != TOKEN) {
      response.status = 401;
      response.set_content(R"({"ok": false, "error_code": 401, "description": "Unauthorized"})",
                           "application/json");
      return;
    }
    // Queued answers go out oldest first. Indexing creates an empty queue for a method seen for
    // the first time, which then falls through to the default answer.
    auto& queued = queued_[received.method];
    if (!queued.empty()) {
      response.status = queued.front().status;
      response.set_content(queued.front().body, "application/json");
      queued.pop_front();
      return;
    }
    response.set_content(default_answer(received), "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<QueuedAnswer>> queued_;
  store::Json member_ = {{"status", "administrator"}, {"can_post_messages", true}};
  std::vector<BotApiRequest> requests_;
  long long next_message_id_ = 100;
};

FakeBotApi::FakeBotApi() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete an Impl only where that type is complete.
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
  // A negative value leaves the parameters out altogether, whereas 0 is sent as a retry_after of
  // 0.
  if (retry_after >= 0) {
    body["parameters"] = {{"retry_after", retry_after}};
  }
  // The code serves twice, as the HTTP status and as error_code in the body.
  impl_->queue(method, {code, body.dump()});
}

void FakeBotApi::set_member(store::Json member) {
  impl_->set_member(std::move(member));
}

std::vector<BotApiRequest> FakeBotApi::requests() const {
  return impl_->requests();
}

std::vector<std::string> FakeBotApi::methods() const {
  std::vector<std::string> methods;
  for (const BotApiRequest& request : impl_->requests()) {
    methods.push_back(request.method);
  }
  return methods;
}

}  // namespace reelnest::test
