/*
 * Keeps lookup results in a list ordered by use, with a map from key to list position; both must
 * always hold the same keys.
 */
#include "core/metadata/lookup_memo.h"

namespace reelnest::metadata {

std::optional<LookupResult> LookupMemo::find(const LookupKey& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) {
    return std::nullopt;
  }
  // Splicing moves the node without copying it, so the iterator in the index stays valid.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->second;
}

void LookupMemo::store(const LookupKey& key, LookupResult result) {
  if (capacity_ == 0 || !result.is_final()) {
    return;
  }
  if (const auto found = index_.find(key); found != index_.end()) {
    found->second->second = std::move(result);
    order_.splice(order_.begin(), order_, found->second);
    return;
  }
  if (order_.size() == capacity_) {
    // The index entry goes first, because its key is read from the list node.
    index_.erase(order_.back().first);
    order_.pop_back();
  }
  order_.emplace_front(key, std::move(result));
  index_.emplace(key, order_.begin());
}

}  // namespace reelnest::metadata
