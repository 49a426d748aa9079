#pragma once

#include <compare>
#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/metadata/title_info.h"
#include "core/net/http_client.h"

namespace reelnest::metadata {

// The arguments of one lookup call.
struct LookupKey {
  std::string imdb_id;
  std::optional<net::Proxies> proxies;
  auto operator<=>(const LookupKey&) const = default;
};

// The results of the last distinct lookup calls for the life of the process, least recently
// used out first. It keeps not-found results too, and hands out the stored record itself. A
// result that is not final (a part of its record failed) is not kept. Owned by the thread that
// looks titles up; not thread-safe.
class LookupMemo {
 public:
  static constexpr std::size_t DEFAULT_CAPACITY = 100;

  explicit LookupMemo(std::size_t capacity = DEFAULT_CAPACITY) : capacity_(capacity) {}

  // The stored result, made the most recently used; nothing when the call is not held.
  std::optional<LookupResult> find(const LookupKey& key);
  // Whether the call is held, leaving the order of use as it is.
  bool holds(const LookupKey& key) const { return index_.contains(key); }
  // Keeps the result unless it is not final, which leaves the memo as it was.
  void store(const LookupKey& key, LookupResult result);
  std::size_t size() const { return order_.size(); }

 private:
  using Entry = std::pair<LookupKey, LookupResult>;
  std::size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::map<LookupKey, std::list<Entry>::iterator> index_;
};

}  // namespace reelnest::metadata
