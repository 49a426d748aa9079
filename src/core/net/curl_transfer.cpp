#include "core/net/curl_transfer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/net/ascii_text.h"
#include "core/net/connection_pool.h"
#include "core/net/status_text.h"
#include "core/net/url_host.h"

namespace reelnest::net {
namespace {

constexpr long MAX_REDIRECTS = 30;

// The proxy for this URL: the caller's for its scheme, else the program's setting, else none
// (libcurl then reads the standard proxy environment variables).
std::string proxy_for(std::string_view url, const RequestOptions& options) {
  // An empty entry for the URL's scheme does not mean "no proxy": it falls through to
  // options.proxy.
  if (options.proxies) {
    const bool secure = starts_with_ignoring_case(url, "https://");
    const std::string& chosen = secure ? options.proxies->https : options.proxies->http;
    if (!chosen.empty()) {
      return chosen;
    }
  }
  return options.proxy;
}

bool is_web_url(std::string_view url) {
  return starts_with_ignoring_case(url, "http://") || starts_with_ignoring_case(url, "https://");
}

// The default also takes in CURLE_FAILED_INIT, which the driver passes when curl_multi_perform
// itself fails.
HttpErrorKind kind_of(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpErrorKind::invalid_url;
    default:
      return HttpErrorKind::connection;
  }
}

// Zero would not mean "at once" to libcurl: it selects the default connect time-out, and no limit
// at all for the whole transfer. So 0 or a negative duration becomes 1 ms.
long milliseconds_of(std::chrono::milliseconds duration) {
  return static_cast<long>(std::max<std::chrono::milliseconds::rep>(duration.count(), 1));
}

}  // namespace

void ensure_curl_initialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(std::string url, const RequestOptions& options,
                           const StreamHandlers* handlers)
    : url_(std::move(url)), host_(url_host(url_)), options_(options), handlers_(handlers) {
  last_activity_ = std::chrono::steady_clock::now();
  if (!is_web_url(url_)) {
    fail(HttpErrorKind::invalid_url, "Invalid URL '" + url_ + "': not an http or https address");
    return;
  }
  ensure_curl_initialised();
  handle_.reset(curl_easy_init());
  if (!handle_) {
    fail(HttpErrorKind::connection,
         "libcurl could not make a handle (" + method() + " " + url_ + ")");
    return;
  }
  configure();
}

CurlTransfer::~CurlTransfer() {
  give_back_slot();
}

bool CurlTransfer::take_slot_now() {
  if (!options_.transfer_slots) {
    return true;
  }
  holds_slot_ = options_.transfer_slots->try_take(host_);
  return holds_slot_;
}

bool CurlTransfer::wait_for_slot(std::chrono::milliseconds longest) {
  if (!options_.transfer_slots) {
    return true;
  }
  holds_slot_ = options_.transfer_slots->take_within(options_.stop, longest, host_);
  return holds_slot_;
}

void CurlTransfer::give_back_slot() {
  if (holds_slot_) {
    holds_slot_ = false;
    options_.transfer_slots->give_back(host_);
  }
}

// Restarts the clock set in the constructor, so time spent queueing for a slot is not counted as
// waiting for data.
void CurlTransfer::start(TimePoint now) {
  started_ = true;
  last_activity_ = now;
}

void CurlTransfer::configure() {
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer_);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  if (options_.decode_content) {
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  } else {
    // Asked for no coding, and handed on undecoded should the server apply one all the same.
    curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  }
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Windows' Schannel checks revocation lists by default and fails where a filtering network
  // blocks them; best effort lets such a check pass. Other TLS libraries ignore the flag.
  curl_easy_setopt(h, CURLOPT_SSL_OPTIONS,
                   static_cast<long>(CURLSSLOPT_NATIVE_CA | CURLSSLOPT_REVOKE_BEST_EFFORT));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds_of(options_.connect_timeout));
  if (options_.deadline) {
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, milliseconds_of(*options_.deadline));
  }
  if (options_.low_speed) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT,
                     std::max(options_.low_speed->bytes_per_second, 1L));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<std::chrono::seconds::rep>(
                         options_.low_speed->duration.count(), 1)));
  }
  curl_easy_setopt(h, CURLOPT_USERAGENT, options_.user_agent.c_str());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::receive_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  if (const CurlConnectionPool* pool = pool_of(options_)) {
    curl_easy_setopt(h, CURLOPT_SHARE, pool->share());
  }
  const std::string proxy = proxy_for(url_, options_);
  if (!proxy.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
  }
  auto headers = options_.headers;
  if (!options_.decode_content) {
    headers.emplace_back("Accept-Encoding", "identity");
  }
  if (options_.post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, options_.post->bytes.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(options_.post->bytes.size()));
    headers.emplace_back("Content-Type", options_.post->content_type);
    // No "100-continue" round trip: servers and proxies that ignore it cost a second's wait.
    headers.emplace_back("Expect", "");
  }
  for (const auto& [name, value] : headers) {
    const std::string line = value.empty() ? name + ":" : name + ": " + value;
    curl_slist* extended = curl_slist_append(header_list_.get(), line.c_str());
    if (extended != nullptr) {
      static_cast<void>(header_list_.release());
      header_list_.reset(extended);
    }
  }
  if (header_list_) {
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list_.get());
  }
}

void CurlTransfer::note_time(TimePoint now) {
  if (finished_ || !handle_) {
    return;
  }
  // The pre-transfer time stays 0 until the request is about to be sent, so connecting keeps
  // renewing last_activity_. After that only a changed upload count renews it here; received data
  // does so in the callbacks.
  curl_off_t request_sent = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_PRETRANSFER_TIME_T, &request_sent);
  curl_off_t uploaded = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
  if (request_sent == 0 || uploaded != uploaded_) {
    last_activity_ = now;
    uploaded_ = uploaded;
  }
}

// Negative once the wait is over: with a time-out of 15000 ms and the last activity 15200 ms ago
// the result is -200. The cast truncates towards zero, so an overrun of less than 1 ms still gives
// 0, which the driver lets pass.
std::chrono::milliseconds CurlTransfer::time_left_to_read(TimePoint now) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(last_activity_ +
                                                               options_.read_timeout - now);
}

std::size_t CurlTransfer::receive_header(char* data, std::size_t size, std::size_t count,
                                         void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::string_view line(data, size * count);
  transfer.last_activity_ = std::chrono::steady_clock::now();
  HeadLine read = read_head_line(line);
  switch (read.kind) {
    case HeadLine::Kind::status:
      // A new answer begins: a redirect's or a proxy's came before it.
      transfer.head_status_ = read.status;
      transfer.response_.headers.clear();
      transfer.response_.reason = std::move(read.reason);
      break;
    case HeadLine::Kind::end:
      // A redirect is checked before libcurl follows it.
      return transfer.check_redirect() ? size * count : 0;
    case HeadLine::Kind::field:
      transfer.response_.headers.add(std::move(read.name), std::move(read.value));
      break;
    case HeadLine::Kind::other:
      break;
  }
  return size * count;
}

std::size_t CurlTransfer::receive_body(char* data, std::size_t size, std::size_t count,
                                       void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  transfer.last_activity_ = std::chrono::steady_clock::now();
  const std::string_view bytes(data, size * count);
  // libcurl does not pass on the bodies of redirects it follows, so the first body bytes show that
  // the headers held are the final ones. Returning 0 for a non-empty block makes libcurl abort the
  // transfer.
  if (!transfer.head_delivered_ && !transfer.deliver_head()) {
    return 0;
  }
  return transfer.accept_body(bytes) ? bytes.size() : 0;
}

bool CurlTransfer::check_redirect() {
  const bool redirect = head_status_ >= 300 && head_status_ < 400 && head_status_ != 304;
  if (!options_.redirect_check || !redirect) {
    return true;
  }
  const std::optional<std::string> location = response_.headers.find("Location");
  if (!location) {
    return true;
  }
  try {
    options_.redirect_check(redirect_target(*location));
    return true;
  } catch (const HttpError& refusal) {
    // Kept as the transfer's own failure, so that http_get_all hands it back as an outcome.
    error_.emplace(refusal);
    return false;
  } catch (...) {
    handler_error_ = std::current_exception();
    return false;
  }
}

std::string CurlTransfer::redirect_target(const std::string& location) const {
  char* current = nullptr;
  curl_easy_getinfo(handle_.get(), CURLINFO_EFFECTIVE_URL, &current);
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> address(curl_url(), &curl_url_cleanup);
  char* resolved = nullptr;
  // Resolved as libcurl resolves the address it follows.
  if (!address || current == nullptr ||
      curl_url_set(address.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
      curl_url_set(address.get(), CURLUPART_URL, location.c_str(),
                   CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK ||
      curl_url_get(address.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK) {
    throw HttpError(HttpErrorKind::connection, "the redirect's address cannot be read: '" +
                                                   location + "' (" + method() + " " + url_ + ")");
  }
  std::string target(resolved);
  curl_free(resolved);
  return target;
}

bool CurlTransfer::deliver_head() {
  // Set before anything can fail, so finish does not call on_head a second time after it has
  // thrown.
  head_delivered_ = true;
  long status = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
  response_.status = status;
  char* effective_url = nullptr;
  curl_easy_getinfo(handle_.get(), CURLINFO_EFFECTIVE_URL, &effective_url);
  response_.url = effective_url != nullptr ? effective_url : url_;
  if (response_.reason.empty()) {
    response_.reason = std::string(standard_reason_phrase(status));
  }
  if (options_.fail_on_http_error && status >= 400) {
    error_.emplace(status_error(response_));
    return false;
  }
  if (handlers_ != nullptr && handlers_->on_head) {
    try {
      handlers_->on_head(response_);
    } catch (...) {
      handler_error_ = std::current_exception();
      return false;
    }
  }
  return true;
}

bool CurlTransfer::accept_body(std::string_view data) {
  if (handlers_ == nullptr) {
    // Checked before appending, so the body never outgrows the limit: with a limit of 10 and 8
    // bytes held, 2 more are accepted and 3 are refused.
    if (response_.body.size() + data.size() > options_.max_body_bytes) {
      fail(HttpErrorKind::too_large, "the answer is longer than " +
                                         std::to_string(options_.max_body_bytes) + " bytes (" +
                                         method() + " " + url_ + ")");
      return false;
    }
    response_.body.append(data);
    return true;
  }
  // Between calls pending_chunk_ is shorter than a chunk, so the subtraction below cannot wrap.
  // With chunks of 4, 3 bytes pending and 6 arriving, 1 byte completes the first chunk, 4 go
  // straight through and 1 is kept. A size of 0 would loop for ever, hence the minimum.
  const std::size_t chunk_size = std::max<std::size_t>(options_.chunk_size, 1);
  if (!pending_chunk_.empty()) {
    const std::size_t taken = std::min(chunk_size - pending_chunk_.size(), data.size());
    pending_chunk_.append(data.substr(0, taken));
    data.remove_prefix(taken);
    if (pending_chunk_.size() < chunk_size) {
      return true;
    }
    if (!pass_chunk(pending_chunk_)) {
      return false;
    }
    pending_chunk_.clear();
  }
  while (data.size() >= chunk_size) {
    if (!pass_chunk(data.substr(0, chunk_size))) {
      return false;
    }
    data.remove_prefix(chunk_size);
  }
  pending_chunk_.assign(data);
  return true;
}

// The view points into libcurl's buffer or pending_chunk_, so a handler must copy whatever it
// wants to keep after returning.
bool CurlTransfer::pass_chunk(std::string_view chunk) {
  if (!handlers_->on_chunk) {
    return true;
  }
  try {
    handlers_->on_chunk(chunk);
    return true;
  } catch (...) {
    handler_error_ = std::current_exception();
    return false;
  }
}

void CurlTransfer::fail(HttpErrorKind kind, const std::string& message) {
  finished_ = true;
  // The first failure wins. The status is 0 unless deliver_head has already run.
  if (!error_ && !handler_error_) {
    error_.emplace(kind, message, response_.status);
  }
}

void CurlTransfer::finish(CURLcode code) {
  finished_ = true;
  if (code == CURLE_OK && holds_slot_) {
    note_answer_wait();
  }
  give_back_slot();
  if (error_ || handler_error_) {
    return;
  }
  if (code != CURLE_OK) {
    const std::string detail = error_buffer_[0] != '\0' ? error_buffer_ : curl_easy_strerror(code);
    fail(kind_of(code), detail + " (" + method() + " " + url_ + ")");
    return;
  }
  if (!head_delivered_ && !deliver_head()) {
    return;
  }
  if (handlers_ != nullptr && !pending_chunk_.empty() && pass_chunk(pending_chunk_)) {
    pending_chunk_.clear();
  }
}

void CurlTransfer::note_answer_wait() {
  // From the request sent to the first byte of the answer: the time the slot was held waiting.
  curl_off_t request_sent = 0;
  curl_off_t first_byte = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_PRETRANSFER_TIME_T, &request_sent);
  curl_easy_getinfo(handle_.get(), CURLINFO_STARTTRANSFER_TIME_T, &first_byte);
  if (first_byte >= request_sent) {
    options_.transfer_slots->note_answer_wait(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::microseconds(first_byte - request_sent)));
  }
}

void CurlTransfer::finish_with_read_timeout() {
  give_back_slot();
  fail(HttpErrorKind::timeout, "Read timed out: no data for " +
                                   std::to_string(options_.read_timeout.count()) + " ms (" +
                                   method() + " " + url_ + ")");
}

std::string CurlTransfer::method() const {
  return options_.post ? "POST" : "GET";
}

// May also end a transfer that is still waiting for a slot and was never added to the multi
// handle.
void CurlTransfer::finish_stopped() {
  give_back_slot();
  fail(HttpErrorKind::stopped, "the transfer was stopped (" + method() + " " + url_ + ")");
}

// Call it once, after the transfer has finished: the response is moved out.
Response CurlTransfer::take_response() {
  if (handler_error_) {
    std::rethrow_exception(handler_error_);
  }
  if (error_) {
    throw *error_;
  }
  return std::move(response_);
}

}  // namespace reelnest::net
