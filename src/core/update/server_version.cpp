/*
 * Asks the update server for its version and lets only a checked version text through to the
 * callers. The channel is checked before the request and again on the address that answered.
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
  const net::RequestOptions options = net::request_options(services.context.http, timeout);
  const net::Response answer = net::http_get(url, options);
  require_verified_channel(answer.url);  // a redirect must not leave the verified channel
  // Comes after the channel check, so a redirect to an unverified address throws even when it ends
  // in a 404.
  if (answer.status != 200) {
    return std::nullopt;
  }
  // Trimmed before the test, since the newline in "6.5.3\n" is not a version character.
  std::string version = trim_version_text(answer.body);
  if (!is_version_text(version)) {
    throw InvalidVersionText();
  }
  return version;
}

}  // namespace reelnest::update
