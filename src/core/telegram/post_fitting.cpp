#include "core/telegram/post_fitting.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/base/name_fitting.h"
#include "core/imaging/text_fitting.h"
#include "core/sharing/social_post.h"

namespace reelnest::telegram {
namespace {

// A UTF-8 sign is at most four bytes: a summary longer than this could never fit the parts.
constexpr std::size_t MOST_BYTES_PER_UNIT = 4;

struct SummarySpan {
  std::size_t begin;  // the first byte after the label
  std::size_t end;    // the empty line before the separator, or the end of the text
};

std::optional<SummarySpan> summary_in(std::string_view text) {
  std::size_t label = text.find(sharing::SUMMARY_LABEL);
  while (label != std::string_view::npos && label > 0 && text[label - 1] != '\n') {
    label = text.find(sharing::SUMMARY_LABEL, label + 1);
  }
  if (label == std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t begin = label + sharing::SUMMARY_LABEL.size();
  const std::string separator = "\n\n" + std::string(sharing::SEPARATOR_LINE);
  return SummarySpan{begin, std::min(text.find(separator, begin), text.size())};
}

// The summary's start within `bytes`, cut after its last whole word where it has one, and "…".
std::string shortened(std::string_view summary, std::size_t bytes) {
  if (bytes >= summary.size()) {
    return std::string(summary);
  }
  std::string kept = base::cut_at_character(summary, bytes);
  const bool cut_inside_word =
      bytes < summary.size() && summary[kept.size()] != ' ' && summary[kept.size()] != '\n';
  if (const std::size_t space = kept.find_last_of(" \n");
      cut_inside_word && space != std::string::npos) {
    kept.resize(space);
  }
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\n')) {
    kept.pop_back();
  }
  return kept + std::string(imaging::ELLIPSIS);
}

}  // namespace

SplitPost fit_post_text(std::string_view text, std::size_t first_limit) {
  SplitPost whole = split_post_text(text, first_limit);
  const std::optional<SummarySpan> span = whole.cut ? summary_in(text) : std::nullopt;
  if (!span) {
    return whole;
  }
  const std::string_view summary = text.substr(span->begin, span->end - span->begin);
  const auto split_with = [&](std::size_t bytes) {
    const std::string post = std::string(text.substr(0, span->begin)) + shortened(summary, bytes) +
                             std::string(text.substr(span->end));
    return split_post_text(post, first_limit);
  };
  SplitPost best = split_with(0);
  if (best.cut) {
    return whole;
  }
  // The longest summary that fits, searched by its length in bytes: `fitting` always fits,
  // `too_long` never was seen to.
  std::size_t fitting = 0;
  std::size_t too_long =
      std::min(summary.size(), (first_limit + MESSAGE_LIMIT) * MOST_BYTES_PER_UNIT) + 1;
  while (too_long - fitting > 1) {
    const std::size_t middle = fitting + (too_long - fitting) / 2;
    SplitPost tried = split_with(middle);
    if (tried.cut) {
      too_long = middle;
    } else {
      fitting = middle;
      best = std::move(tried);
    }
  }
  return best;
}

}  // namespace reelnest::telegram
