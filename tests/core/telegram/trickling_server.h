#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace reelnest::telegram::test_support {

// A server on 127.0.0.1 with a random port that reads each request whole, then sends `head` at
// once and `trickle` over and over, `piece_bytes` every `pause`, until the client goes away or
// the server stops: an answer whose head or body never ends. One connection at a time.
class TricklingServer {
 public:
  TricklingServer(std::string head, std::string trickle, std::chrono::milliseconds pause,
                  std::size_t piece_bytes = 1);
  ~TricklingServer();
  TricklingServer(const TricklingServer&) = delete;
  TricklingServer& operator=(const TricklingServer&) = delete;

  std::string base_url() const;
  int requests() const;

 private:
  void serve();
  void answer(int connection);
  bool read_request(int connection);
  bool stopped() const;
  // Sleeps for `pause`, or until the server stops. False when it stops.
  bool wait_a_pause();

  std::string head_;
  std::string trickle_;
  std::chrono::milliseconds pause_;
  std::size_t piece_bytes_;
  int listening_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int requests_ = 0;
  std::thread thread_;
};

}  // namespace reelnest::telegram::test_support
