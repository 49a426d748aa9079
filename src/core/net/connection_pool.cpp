#include "core/net/connection_pool.h"

#include <stdexcept>

namespace reelnest::net {
namespace {

// More idle multi handles than this are closed with their connections when given back: the
// pool holds about as many as the most threads that ever ran transfers at once.
constexpr std::size_t MOST_IDLE_MULTIS = 16;
// Connections one multi handle keeps open once its transfers have ended.
constexpr long MOST_IDLE_CONNECTIONS_EACH = 16;

}  // namespace

CurlConnectionPool::CurlConnectionPool() {
  ensure_curl_initialised();
  share_.reset(curl_share_init());
  if (!share_) {
    throw std::runtime_error("libcurl could not make a share handle");
  }
  curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, &CurlConnectionPool::lock);
  curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, &CurlConnectionPool::unlock);
  curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlConnectionPool::~CurlConnectionPool() {
  idle_.clear();
}

void CurlConnectionPool::lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<CurlConnectionPool*>(self)->data_locks_.at(static_cast<std::size_t>(data)).lock();
}

void CurlConnectionPool::unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<CurlConnectionPool*>(self)->data_locks_.at(static_cast<std::size_t>(data)).unlock();
}

CurlMulti CurlConnectionPool::borrow() {
  {
    const std::lock_guard lock(idle_mutex_);
    if (!idle_.empty()) {
      CurlMulti multi = std::move(idle_.back());
      idle_.pop_back();
      return multi;
    }
  }
  CurlMulti multi(curl_multi_init());
  if (multi) {
    curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, MOST_IDLE_CONNECTIONS_EACH);
  }
  return multi;
}

void CurlConnectionPool::give_back(CurlMulti multi) {
  if (!multi) {
    return;
  }
  const std::lock_guard lock(idle_mutex_);
  if (idle_.size() < MOST_IDLE_MULTIS) {
    idle_.push_back(std::move(multi));
    return;
  }
  // Closed here, past the most the pool keeps.
}

std::shared_ptr<base::ConnectionPool> make_connection_pool() {
  return std::make_shared<CurlConnectionPool>();
}

CurlConnectionPool* pool_of(const RequestOptions& options) {
  return dynamic_cast<CurlConnectionPool*>(options.connections.get());
}

}  // namespace reelnest::net
