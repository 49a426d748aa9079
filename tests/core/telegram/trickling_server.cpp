/*
 * A small HTTP-like server for tests of answers that do not end. The constructor opens the port
 * and starts one thread, which runs serve(): it accepts a connection, reads the request whole,
 * then sends the head and repeats the trickle. The flag stopping_ and the request count are shared
 * with the test's thread under mutex_, and the loops look at the flag between short waits so that
 * the destructor can join soon.
 */
#include "trickling_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace reelnest::telegram::test_support {
namespace {

// How often the loops look whether the server is stopping.
constexpr int POLL_MILLISECONDS = 20;

// A closed or broken connection also counts as readable, so the recv() that follows reports the
// end.
bool readable(int socket) {
  pollfd watched{socket, POLLIN, 0};
  return ::poll(&watched, 1, POLL_MILLISECONDS) > 0;
}

// Finds the header in any letter case at the start of a line; without one the body is taken as
// empty. The 17 is the length of the searched text, "\r\n" included.
std::size_t content_length(const std::string& head) {
  std::string lower(head);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  const std::size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::stoul(lower.substr(at + 17));
}

}  // namespace

// Port 0 lets the system choose a free port, which getsockname() reads back. The thread starts
// last, once the socket and port are set. A piece has at least 1 byte, or the trickle would not
// advance; the trickle itself must not be empty, as answer() divides by its size.
TricklingServer::TricklingServer(std::string head, std::string trickle,
                                 std::chrono::milliseconds pause, std::size_t piece_bytes)
    : head_(std::move(head)),
      trickle_(std::move(trickle)),
      pause_(pause),
      piece_bytes_(std::max<std::size_t>(piece_bytes, 1)) {
  listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listening_, 8) != 0 ||
      ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the trickling server could not listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

TricklingServer::~TricklingServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined before the socket is closed, because serve() uses it until it returns.
  thread_.join();
  ::close(listening_);
}

std::string TricklingServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

int TricklingServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

bool TricklingServer::wait_a_pause() {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, pause_, [this] { return stopping_; });
}

bool TricklingServer::stopped() const {
  const std::lock_guard lock(mutex_);
  return stopping_;
}

void TricklingServer::serve() {
  while (!stopped()) {
    if (!readable(listening_)) {
      continue;
    }
    const int connection = ::accept(listening_, nullptr, nullptr);
    if (connection >= 0) {
      answer(connection);
      ::close(connection);
    }
  }
}

bool TricklingServer::read_request(int connection) {
  std::string received;
  std::size_t head_end = std::string::npos;
  char buffer[65536];
  while (true) {
    // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a length of 20 is complete at
    // 124.
    if (head_end != std::string::npos &&
        received.size() >= head_end + 4 + content_length(received.substr(0, head_end))) {
      return true;
    }
    if (stopped()) {
      return false;
    }
    if (!readable(connection)) {
      continue;
    }
    const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
    if (count <= 0) {
      return false;
    }
    received.append(buffer, static_cast<std::size_t>(count));
    if (head_end == std::string::npos) {
      head_end = received.find("\r\n\r\n");
    }
  }
}

void TricklingServer::answer(int connection) {
  if (!read_request(connection)) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    ++requests_;
  }
  // MSG_NOSIGNAL turns a write to a departed client into an error; a SIGPIPE would end the test
  // program.
  if (::send(connection, head_.data(), head_.size(), MSG_NOSIGNAL) < 0) {
    return;
  }
  for (std::size_t at = 0; wait_a_pause();) {
    const std::size_t count = std::min(piece_bytes_, trickle_.size() - at);
    if (::send(connection, trickle_.data() + at, count, MSG_NOSIGNAL) < 0) {
      return;
    }
    // Starts over at the end: 5 bytes in pieces of 2 go out as 2, 2, 1, then from 0 again.
    at = (at + count) % trickle_.size();
  }
}

}  // namespace reelnest::telegram::test_support
