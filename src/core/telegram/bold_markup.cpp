#include "core/telegram/bold_markup.h"

#include <optional>

#include "core/base/name_fitting.h"
#include "core/base/utf8_text.h"

namespace reelnest::telegram {
namespace {

constexpr char MARK = '*';

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_latin_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool opens_at(std::string_view text, std::size_t at) {
  return text[at] == MARK && (at == 0 || !is_latin_word(text[at - 1])) && at + 1 < text.size() &&
         !is_space(text[at + 1]) && text[at + 1] != MARK;
}

bool closes_at(std::string_view text, std::size_t at) {
  return text[at] == MARK && !is_space(text[at - 1]) &&
         (at + 1 == text.size() || !is_latin_word(text[at + 1]));
}

// The asterisk closing the span opened at `opening`, on the same line.
std::optional<std::size_t> closing_of(std::string_view text, std::size_t opening) {
  for (std::size_t at = opening + 2; at < text.size() && text[at] != '\n'; ++at) {
    if (closes_at(text, at)) {
      return at;
    }
  }
  return std::nullopt;
}

}  // namespace

FormattedText formatted_text_of(std::string_view marked) {
  FormattedText formatted;
  if (!base::is_valid_utf8(marked)) {
    // Its code units are not known: they depend on how the bad bytes are replaced when sent.
    formatted.text = marked;
    return formatted;
  }
  std::size_t copied = 0;  // marked[copied, at) is still to be copied
  for (std::size_t at = 0; at < marked.size(); ++at) {
    if (!opens_at(marked, at)) {
      continue;
    }
    const auto closing = closing_of(marked, at);
    if (!closing) {
      continue;
    }
    formatted.text.append(marked.substr(copied, at - copied));
    const std::string_view bold = marked.substr(at + 1, *closing - at - 1);
    formatted.entities.push_back({{"type", "bold"},
                                  {"offset", base::utf16_length(formatted.text)},
                                  {"length", base::utf16_length(bold)}});
    formatted.text.append(bold);
    copied = *closing + 1;
    at = *closing;
  }
  formatted.text.append(marked.substr(copied));
  return formatted;
}

}  // namespace reelnest::telegram
