#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/net/http_client.h"

namespace reelnest::metadata {

struct TranslationOptions {
  // Connecting and each wait for data; a translation must never hold up a batch for long.
  std::chrono::milliseconds timeout{10000};
  std::chrono::milliseconds deadline{net::API_DEADLINE};  // the whole request
  std::optional<net::Proxies> proxies;
};

// Translates `text` into Persian through the Google Translate web service at
// settings.translate_url (source language detected). Empty or all-blank text gives empty text
// and asks nothing. A server error, a time-out or a dropped connection is asked once more. Never
// throws: a failure, including an answer without text, writes "خطا در ترجمه: {e}" and gives the
// input back.
std::string translate_text(const base::Context& context, const base::Settings& settings,
                           std::string_view text, const TranslationOptions& options = {});

// The same, but nothing (after the same log line) when the service could not translate, so a
// caller can tell a translation from the input given back. A translation it gives is never
// blank, unless `text` was.
std::optional<std::string> try_translate_text(const base::Context& context,
                                              const base::Settings& settings, std::string_view text,
                                              const TranslationOptions& options = {});

// The translated text of the service's answer: a JSON list whose first element lists the
// translated segments, each a list starting with the segment's text. Throws when the answer
// has another shape.
std::string read_translation_answer(std::string_view body);

}  // namespace reelnest::metadata
