#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/context.h"
#include "core/store/json_text.h"

// The on-disk metadata cache: one small JSON file per key in CACHE_DIR, fresh for 24 hours.
// A file holds one line: {"timestamp": "<local ISO date-time>", "data": <value>}.
namespace reelnest::metadata {

// Creates CACHE_DIR when missing (a failure reaches the caller), then sweeps it.
void setup_cache(const base::Context& context);

// Deletes every regular file of CACHE_DIR last modified more than 24 hours ago.
void clear_old_cache(const base::Context& context);

// CACHE_DIR / (lower-case hex MD5 of the key's UTF-8 bytes) + ".json"
std::filesystem::path get_cache_path(const base::Context& context, std::string_view key);

void save_to_cache(const base::Context& context, std::string_view key, const store::Json& data);

// The cached value, or nothing when there is no fresh, readable entry.
std::optional<store::Json> get_from_cache(const base::Context& context, std::string_view key);

}  // namespace reelnest::metadata
