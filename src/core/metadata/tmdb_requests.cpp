#include "core/metadata/tmdb_requests.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/net/secret_redaction.h"
#include "core/net/transient_failure.h"
#include "core/net/url_encoding.h"

namespace reelnest::metadata {
namespace {

constexpr long THROTTLED = 429;
constexpr long OK = 200;
constexpr long UNAUTHORIZED = 401;
constexpr int INVALID_API_KEY_CODE = 7;

std::string without_trailing_slash(std::string url) {
  while (!url.empty() && url.back() == '/') {
    url.pop_back();
  }
  return url;
}

bool is_throttled(const net::Outcome& outcome) {
  return outcome.ok() && outcome.get().status == THROTTLED;
}

net::Outcome throttled_failure(const net::Response& response) {
  return net::Outcome(net::status_error(response));
}

void wait_for_gate(const TmdbLimits& limits, std::size_t count) {
  if (limits.gate != nullptr) {
    limits.gate->acquire(count);
  }
}

void wait_out_throttle(const TmdbLimits& limits, std::chrono::milliseconds wait) {
  if (limits.gate != nullptr) {
    limits.gate->pause_for(wait);
  } else {
    std::this_thread::sleep_for(wait);
  }
}

bool names_invalid_api_key(std::string_view body) {
  try {
    const store::Json answer = store::parse_json(body);
    const auto code = answer.is_object() ? answer.find("status_code") : answer.end();
    return code != answer.end() && code->is_number_integer() &&
           code->get<long long>() == INVALID_API_KEY_CODE;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

ApiKeyRejectedError::ApiKeyRejectedError()
    : std::runtime_error("کلید API سایت TMDB پذیرفته نشد؛ آن را در تنظیمات بررسی کنید.") {}

std::string tmdb_url(const base::Settings& settings, std::string_view path,
                     std::string_view query_after_key) {
  // Only the key is encoded here. `query_after_key` is appended untouched, so it must be encoded
  // already and begin with "&" unless it is empty.
  return without_trailing_slash(settings.tmdb_api_base) + std::string(path) +
         "?api_key=" + net::percent_encode(settings.tmdb_api_key) + std::string(query_after_key);
}

net::RequestOptions tmdb_request_options(const base::HttpConfig& http,
                                         const std::optional<net::Proxies>& proxies,
                                         const TmdbLimits& limits) {
  net::RequestOptions options = net::request_options(http, limits.timeout);
  options.deadline = limits.deadline;
  options.proxies = proxies;
  options.max_body_bytes = limits.max_body_bytes;
  return options;
}

std::chrono::milliseconds throttle_wait(const net::HttpHeaders& headers, const TmdbLimits& limits) {
  const std::string value = headers.value("Retry-After");
  long long seconds = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, seconds);
  // The whole value must be a non-negative integer. Retry-After may also be an HTTP date, which
  // fails this test and takes the default wait, itself capped by the longest one.
  if (value.empty() || error != std::errc() || stop != end || seconds < 0) {
    return std::min(limits.throttle_wait_without_retry_after, limits.longest_throttle_wait);
  }
  const auto longest_seconds =
      std::chrono::duration_cast<std::chrono::seconds>(limits.longest_throttle_wait).count();
  // Compared in seconds before any conversion to milliseconds, so a huge value cannot overflow.
  // With the default limits "3" waits 3 s and "60" waits 10 s.
  if (seconds >= longest_seconds) {
    return limits.longest_throttle_wait;
  }
  return std::chrono::seconds(seconds);
}

std::vector<net::Outcome> tmdb_get_all(const std::vector<std::string>& urls,
                                       const net::RequestOptions& options,
                                       const TmdbLimits& limits) {
  std::vector<net::Request> requests;
  for (const std::string& url : urls) {
    requests.push_back({url, options});
  }
  wait_for_gate(limits, requests.size());
  std::vector<net::Outcome> outcomes = net::http_get_all(requests);
  std::vector<int> throttled_tries(requests.size(), 1);
  std::vector<bool> asked_again(requests.size(), false);
  while (true) {
    std::vector<std::size_t> again;
    std::optional<std::chrono::milliseconds> throttled_wait;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      if (is_throttled(outcomes[i])) {
        if (throttled_tries[i] < limits.tries_when_throttled) {
          ++throttled_tries[i];
          again.push_back(i);
          throttled_wait = std::max(throttled_wait.value_or(std::chrono::milliseconds(0)),
                                    throttle_wait(outcomes[i].get().headers, limits));
        }
      } else if (!asked_again[i] && net::is_transient(outcomes[i])) {
        asked_again[i] = true;
        again.push_back(i);
      }
    }
    if (again.empty()) {
      break;
    }
    if (throttled_wait) {
      wait_out_throttle(limits, *throttled_wait);
    }
    // Each request again in full: its time-outs and its deadline count anew.
    std::vector<net::Request> retries;
    for (const std::size_t i : again) {
      retries.push_back(requests[i]);
    }
    wait_for_gate(limits, retries.size());
    std::vector<net::Outcome> retried = net::http_get_all(retries);
    for (std::size_t j = 0; j < again.size(); ++j) {
      outcomes[again[j]] = std::move(retried[j]);
    }
  }
  for (net::Outcome& outcome : outcomes) {
    if (is_throttled(outcome)) {
      if (limits.gate != nullptr) {
        limits.gate->pause_for(throttle_wait(outcome.get().headers, limits));
      }
      outcome = throttled_failure(outcome.get());
    }
  }
  return outcomes;
}

store::Json decode_tmdb_json(const net::Response& response) {
  if (response.status != OK) {
    if (response.status == UNAUTHORIZED || names_invalid_api_key(response.body)) {
      throw ApiKeyRejectedError();
    }
    throw net::status_error(response);
  }
  try {
    return store::parse_json(response.body);
  } catch (const std::exception& error) {
    throw std::runtime_error("the answer of " + net::redact_api_keys(response.url) + " (status " +
                             std::to_string(response.status) + ") is not JSON: " + error.what());
  }
}

}  // namespace reelnest::metadata
