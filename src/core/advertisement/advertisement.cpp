/*
 * Fetches the advertisement page and reduces it to plain text. fetch_advertisement_text sends
 * nothing for a placeholder site; otherwise the body is cut to a size limit, decoded by its
 * charset, stripped of its markup and trimmed, in that order. Any exception on the way ends as
 * empty text.
 */
#include "core/advertisement/advertisement.h"

#include <exception>

#include "core/advertisement/html_text.h"
#include "core/advertisement/text_decoding.h"
#include "core/net/ascii_text.h"
#include "core/net/http_client.h"
#include "core/net/url_host.h"

namespace reelnest::advertisement {
namespace {

// The spaces a page's text may start or end with: ASCII white space and the no-break space
// that "&nbsp;" becomes.
constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";

// Takes off one no-break space a round and trims ASCII space again, since the two kinds may
// alternate at either end.
std::string trim_text(std::string_view text) {
  while (true) {
    const std::string_view trimmed = net::trim_ascii_space(text);
    if (trimmed.starts_with(NO_BREAK_SPACE)) {
      text = trimmed.substr(NO_BREAK_SPACE.size());
    } else if (trimmed.ends_with(NO_BREAK_SPACE)) {
      text = trimmed.substr(0, trimmed.size() - NO_BREAK_SPACE.size());
    } else {
      return std::string(trimmed);
    }
  }
}

}  // namespace

std::string advertisement_page_url(std::string_view site_url) {
  while (!site_url.empty() && site_url.back() == '/') {
    site_url.remove_suffix(1);
  }
  return std::string(site_url) + "/reelnestad-text.html";
}

bool is_placeholder_site(std::string_view site_url) {
  const std::string host = net::site_domain(site_url);
  // ".example" is 8 characters long, so a name must stand before the dot; "myexample" has no dot
  // there and does not match.
  return host == "example" || (host.size() > 8 && host.ends_with(".example"));
}

std::string fetch_advertisement_text(const base::Context& context, const base::Settings& settings) {
  if (is_placeholder_site(settings.site_url)) {
    return {};
  }
  try {
    const net::RequestOptions options =
        net::request_options(context.http, context.waits.advertisement_timeout);
    const net::Response answer = net::http_get(advertisement_page_url(settings.site_url), options);
    if (answer.status != 200) {
      return {};
    }
    // The cut may fall inside a character; decode_to_utf8 then puts replacement characters for the
    // rest of it.
    const std::string_view body = std::string_view(answer.body).substr(0, ADVERTISEMENT_MAX_BYTES);
    const std::string charset = body_charset(answer.headers.find("Content-Type"), body);
    return trim_text(html_text_content(decode_to_utf8(body, charset)));
  } catch (const std::exception& error) {
    context.log.debug("خطا در دریافت تبلیغ: " + std::string(error.what()));
    return {};
  }
}

}  // namespace reelnest::advertisement
