#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/net/http_client.h"
#include "core/update/update_services.h"

namespace reelnest::update {

// The version file answered 200 with a body that is no version text.
class InvalidVersionText : public std::runtime_error {
 public:
  InvalidVersionText();
};

// Fetches the version file with `timeout` for connecting and for each wait for data, and the
// waits' update_check_deadline for the whole request (a longer one fails as a time-out). Nothing
// when the server answers anything but 200; otherwise the trimmed version text. Throws
// net::HttpError for network failures, InvalidVersionText for a body that is no version text
// and std::runtime_error when the update server is not reached over a verified channel.
std::optional<std::string> fetch_server_version(const UpdateServices& services,
                                                std::chrono::milliseconds timeout);

// What the version file's answer says: nothing for a status other than 200, else the trimmed
// version text. Throws InvalidVersionText for a body that is no version text.
std::optional<std::string> version_of_answer(const net::Response& answer);

}  // namespace reelnest::update
