/*
 * Builds the exceptions for failed requests and lets a caller of get() receive either the stored
 * answer or the stored error as a throw.
 */
#include "core/net/http_client.h"
#include "core/net/secret_redaction.h"
#include "core/net/status_text.h"

namespace reelnest::net {

// Redaction comes before the base class stores the message, so what() returns the redacted text.
HttpError::HttpError(HttpErrorKind kind, const std::string& message, long status)
    : std::runtime_error(redact_api_keys(message)), kind_(kind), status_(status) {}

HttpError status_error(const Response& answer) {
  return HttpError(HttpErrorKind::status,
                   http_status_error_text(answer.status, answer.reason, answer.url), answer.status);
}

const Response& Outcome::get() const {
  if (error_) {
    throw *error_;
  }
  return *response_;
}

}  // namespace reelnest::net
