/*
 * Supplies fixed phrases for common error statuses and composes the one-line text of a failed
 * answer.
 */
#include "core/net/status_text.h"

#include "core/net/secret_redaction.h"

namespace reelnest::net {

std::string_view standard_reason_phrase(long status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 410:
      return "Gone";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return {};
  }
}

std::string http_status_error_text(long status, std::string_view reason, std::string_view url) {
  // Everything below 500 counts as a client error: 404 gives "404 Client Error: " and 503 gives
  // "503 Server Error: ".
  const char* side = status >= 500 ? " Server Error: " : " Client Error: ";
  // The reason is used as given; standard_reason_phrase is not consulted, so a caller wanting it
  // passes it in.
  return std::to_string(status) + side + std::string(reason) + " for url: " + redact_api_keys(url);
}

}  // namespace reelnest::net
