/*
 * Sorts failures by whether asking again may help, with one overload for a bare error and one for
 * an outcome that may hold an answer.
 */
#include "core/net/transient_failure.h"

namespace reelnest::net {
namespace {

constexpr long FIRST_SERVER_ERROR = 500;

bool is_server_error(long status) {
  return status >= FIRST_SERVER_ERROR;
}

}  // namespace

bool is_transient(const HttpError& error) {
  switch (error.kind()) {
    case HttpErrorKind::timeout:
    case HttpErrorKind::connection:
      return true;
    case HttpErrorKind::status:
      return is_server_error(error.status());
    case HttpErrorKind::invalid_url:
    case HttpErrorKind::too_large:
    case HttpErrorKind::stopped:
      return false;
  }
  // Reached only by a value outside the listed kinds, which counts as lasting.
  return false;
}

bool is_transient(const Outcome& outcome) {
  return outcome.ok() ? is_server_error(outcome.get().status) : is_transient(*outcome.error());
}

}  // namespace reelnest::net
