#include "core/metadata/translation_client.h"

#include <stdexcept>

#include "core/base/unicode_space.h"
#include "core/net/secret_redaction.h"
#include "core/net/transient_failure.h"
#include "core/net/url_encoding.h"
#include "core/store/json_text.h"

namespace reelnest::metadata {
namespace {

bool is_blank(std::string_view text) {
  return base::strip_unicode_space(text).empty();
}

std::string without_trailing_slash(std::string url) {
  while (!url.empty() && url.back() == '/') {
    url.pop_back();
  }
  return url;
}

std::string translation_url(const base::Settings& settings, std::string_view text) {
  return without_trailing_slash(settings.translate_url) +
         "/translate_a/single?client=gtx&sl=auto&tl=fa&dt=t&q=" + net::percent_encode(text);
}

// The service's answer; a server error, a time-out or a dropped connection is asked once more,
// with time-outs and a deadline of its own.
net::Response fetch_translation(const std::string& url, const net::RequestOptions& request) {
  try {
    return net::http_get(url, request);
  } catch (const net::HttpError& error) {
    if (!net::is_transient(error)) {
      throw;
    }
  }
  return net::http_get(url, request);
}

}  // namespace

std::string read_translation_answer(std::string_view body) {
  const store::Json answer = store::parse_json(body);
  if (!answer.is_array() || answer.empty() || !answer[0].is_array()) {
    throw std::runtime_error("the translation answer has no list of segments");
  }
  std::string translated;
  // Long text comes back in pieces: [[["A","x"],["B","y"]]] gives "AB". Segments that do not start
  // with a string are skipped, so the result can be empty without an exception.
  for (const store::Json& segment : answer[0]) {
    if (segment.is_array() && !segment.empty() && segment[0].is_string()) {
      translated += segment[0].get<std::string>();
    }
  }
  return translated;
}

std::string translate_text(const base::Context& context, const base::Settings& settings,
                           std::string_view text, const TranslationOptions& options) {
  return try_translate_text(context, settings, text, options).value_or(std::string(text));
}

std::optional<std::string> try_translate_text(const base::Context& context,
                                              const base::Settings& settings, std::string_view text,
                                              const TranslationOptions& options) {
  if (is_blank(text)) {
    return std::string();
  }
  try {
    net::RequestOptions request = net::request_options(context.http, options.timeout);
    request.deadline = options.deadline;
    request.proxies = options.proxies;
    request.fail_on_http_error = true;
    request.max_body_bytes = 4 * 1024 * 1024;
    const net::Response answer = fetch_translation(translation_url(settings, text), request);
    std::string translated = read_translation_answer(answer.body);
    if (is_blank(translated)) {
      throw std::runtime_error("the translation service answered without a translated text");
    }
    return translated;
  } catch (const std::exception& error) {
    context.log.error("خطا در ترجمه: " + net::redact_api_keys(error.what()));
    return std::nullopt;
  }
}

}  // namespace reelnest::metadata
