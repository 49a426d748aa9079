#pragma once

#include "core/net/http_client.h"

namespace reelnest::net {

// A failure that asking once more may well not meet again: a server error (status 500 or
// above), a time-out, or a connection that failed or broke off. A refused or missing resource,
// a body too large, a bad URL or a stop asked for is not.
bool is_transient(const HttpError& error);
// The same for an outcome of http_get_all, whose answer may carry a server error's status.
bool is_transient(const Outcome& outcome);

}  // namespace reelnest::net
