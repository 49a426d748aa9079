#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "core/net/curl_handles.h"
#include "core/net/http_client.h"

namespace reelnest::net {

// One GET in flight on a libcurl easy handle: its options, its callbacks and what it received.
// Driven by a multi handle on the calling thread; the handlers run inside curl's callbacks and
// their exceptions are kept, never let through libcurl's C frames.
class CurlTransfer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Buffers the body when `handlers` is null, else streams it to them.
  CurlTransfer(std::string url, const RequestOptions& options, const StreamHandlers* handlers);
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  ~CurlTransfer();

  CURL* handle() const { return handle_.get(); }
  bool finished() const { return finished_; }
  bool started() const { return started_; }
  const RequestOptions& options() const { return options_; }

  // A transfer naming slots starts only once it holds one; it gives it back when it ends.
  bool take_slot_now();
  bool wait_for_slot(std::chrono::milliseconds longest);
  // From here its time-outs count.
  void start(TimePoint now);

  // Before the request is sent only the connect time-out applies; afterwards each wait for
  // data may last at most the read time-out.
  void note_time(TimePoint now);
  std::chrono::milliseconds time_left_to_read(TimePoint now) const;

  void finish(CURLcode code);
  void finish_with_read_timeout();
  bool stop_requested() const { return options_.stop.stop_requested(); }
  void finish_stopped();

  // The answer, or throws the failure (an HttpError or what a handler threw).
  Response take_response();
  // The failure as an HttpError, for http_get_all (whose requests have no handlers).
  const std::optional<HttpError>& error() const { return error_; }

 private:
  static std::size_t receive_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t receive_body(char* data, std::size_t size, std::size_t count, void* self);

  void configure();
  bool check_redirect();
  std::string redirect_target(const std::string& location) const;
  bool deliver_head();
  bool accept_body(std::string_view data);
  bool pass_chunk(std::string_view chunk);
  void fail(HttpErrorKind kind, const std::string& message);
  std::string method() const;
  void give_back_slot();
  void note_answer_wait();

  std::string url_;
  std::string host_;  // the slots are held per host
  RequestOptions options_;
  const StreamHandlers* handlers_;
  CurlEasy handle_;
  CurlSlist header_list_;
  char error_buffer_[CURL_ERROR_SIZE] = {};

  Response response_;
  std::string pending_chunk_;
  int head_status_ = 0;  // of the answer whose head is being received
  bool head_delivered_ = false;
  bool finished_ = false;
  bool started_ = false;
  bool holds_slot_ = false;
  TimePoint last_activity_;
  curl_off_t uploaded_ = 0;
  std::optional<HttpError> error_;
  std::exception_ptr handler_error_;
};

}  // namespace reelnest::net
