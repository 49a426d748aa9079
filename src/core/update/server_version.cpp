/*
 * Fetches the version file over HTTP and turns the answer into a version text, nothing or an
 * exception. The address passes require_verified_channel before the request goes out, and redirect
 * targets get the same check. The caller chooses the timeout, while the deadline comes from the
 * shared waits.
 */
#include "core/update/server_version.h"

#include "core/net/http_client.h"
#include "core/update/update_addresses.h"
#include "core/update/version_text.h"

namespace reelnest::update {

InvalidVersionText::InvalidVersionText()
    : std::runtime_error("پاسخ سرور آپدیت شماره نسخه معتبری نیست") {}

std::optional<std::string> fetch_server_version(const UpdateServices& services,
                                                std::chrono::milliseconds timeout) {
  const std::string url = version_file_url(services.settings.update_url);
  require_verified_channel(url);
  net::RequestOptions options = net::request_options(services.context.http, timeout);
  options.deadline = services.context.waits.update_check_deadline;
  options.stop = services.ui.stop_token();
  // A redirect must not leave the verified channel: refused before anything is sent there.
  options.redirect_check = [](std::string_view location) { require_verified_channel(location); };
  return version_of_answer(net::http_get(url, options));
}

std::optional<std::string> version_of_answer(const net::Response& answer) {
  if (answer.status != 200) {
    return std::nullopt;
  }
  std::string version = trim_version_text(answer.body);
  // A 200 answer can still carry another page, such as a network's login form. Throwing keeps that
  // apart from the empty result of other statuses.
  if (!is_version_text(version)) {
    throw InvalidVersionText();
  }
  return version;
}

}  // namespace reelnest::update
