#include "core/net/http_client.h"
#include "core/net/secret_redaction.h"

namespace reelnest::net {

HttpError::HttpError(HttpErrorKind kind, const std::string& message, long status)
    : std::runtime_error(redact_api_keys(message)), kind_(kind), status_(status) {}

const Response& Outcome::get() const {
  if (error_) {
    throw *error_;
  }
  return *response_;
}

}  // namespace reelnest::net
