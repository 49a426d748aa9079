#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The title history "film_history.json": a JSON array of at most 100 entries, newest first,
// one per IMDb code. Each entry, in this member order:
//   {"title_fa": text, "title_en": text, "imdb_code": text, "year": text or null,
//    "date": "YYYY-MM-DD HH:MM:SS"}
namespace reelnest::store {

inline constexpr std::size_t MAX_HISTORY_ENTRIES = 100;

// Puts the title at the front, dropping its earlier entry and anything past the 100th.
// Never throws; a failure leaves the file as it was.
void save_to_history(const base::Context& context, std::string_view title_fa,
                     std::string_view title_en, std::string_view imdb_code,
                     const std::optional<std::string>& year = std::nullopt);

// What the file holds; an empty array when it is missing or unreadable.
Json load_history(const base::Context& context);

// Replaces the file with `history`. Never throws.
void save_history(const base::Context& context, const Json& history);

}  // namespace reelnest::store
