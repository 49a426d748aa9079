#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "core/store/json_text.h"

namespace reelnest::metadata {

// The record of one title, a JSON object with these members in this order: title_en, title_fa,
// genres, poster_urls, trailer_urls, release_year, rating, overview, country, language, budget,
// revenue, runtime, production_company, vote_count, director, actors, number_of_seasons (series
// only), media_type ("movie" or "tv"), credits_data (TMDB's credits as received).
using TitleInfo = store::Json;

// The parts of a record that could not be had when it was looked up; the record stands without
// them (the English summary untranslated, no Persian posters). Such a record is not final: it is
// neither written to the metadata cache nor kept by the lookup memo, so the next lookup of the
// code asks again.
struct FailedParts {
  bool translation = false;      // the English summary could not be translated
  bool persian_posters = false;  // the Persian images could not be fetched
  bool any() const { return translation || persian_posters; }
  bool operator==(const FailedParts&) const = default;
};

// What a lookup gives: the record, shared read-only with every later caller, or null when TMDB
// knows no film or series under the code; and the parts of the record that failed. It reads
// like a pointer to the record; two results are equal when they hold the same record.
class LookupResult {
 public:
  // Made implicitly from null (not found) and from a record, as the pointer it stands for.
  LookupResult() = default;
  LookupResult(std::nullptr_t) {}
  LookupResult(std::shared_ptr<const TitleInfo> record, FailedParts failed = {})
      : record_(std::move(record)), failed_(failed) {}

  const TitleInfo& operator*() const { return *record_; }
  const TitleInfo* operator->() const { return record_.get(); }
  const TitleInfo* get() const { return record_.get(); }
  explicit operator bool() const { return record_ != nullptr; }

  const FailedParts& failed_parts() const { return failed_; }
  // Whether the result may be kept for later lookups: nothing of it failed.
  bool is_final() const { return !failed_.any(); }

  friend bool operator==(const LookupResult& a, const LookupResult& b) {
    return a.record_ == b.record_;
  }
  friend bool operator==(const LookupResult& a, std::nullptr_t) { return a.record_ == nullptr; }

 private:
  std::shared_ptr<const TitleInfo> record_;
  FailedParts failed_;
};

// A trailer link is this page address followed by the video's key.
inline constexpr std::string_view YOUTUBE_WATCH_URL = "https://www.youtube.com/watch?v=";

inline constexpr std::string_view NO_OVERVIEW_TEXT = "خلاصه داستان در دسترس نیست.";

}  // namespace reelnest::metadata
