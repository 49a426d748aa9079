#include "core/update/update_download.h"

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/base/number_text.h"
#include "core/base/utf8_path.h"
#include "core/net/http_client.h"
#include "core/update/update_addresses.h"

namespace reelnest::update {
namespace {

constexpr std::size_t CHUNK_SIZE = 8192;

// Content-Length as a byte count; 0 when absent or not a number.
std::uint64_t expected_length(const net::Response& head) {
  const std::optional<std::string> value = head.headers.find("Content-Length");
  if (!value) {
    return 0;
  }
  try {
    return std::stoull(*value);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string one_decimal(double value) {
  return base::fixed_point_text(value, 1);
}

// One download in progress: the file, the window and the running count.
class ArchiveDownload {
 public:
  ArchiveDownload(const UpdateServices& services, const std::filesystem::path& filename)
      : services_(services),
        filename_(filename),
        max_bytes_(services.install_target.max_archive_bytes) {}

  void begin(const net::Response& head) {
    length_ = expected_length(head);
    if (length_ > max_bytes_) {
      throw_too_large();
    }
    window_ = services_.ui.open_download_progress_window("دانلود آپدیت",
                                                         "📥 دانلود آپدیت در حال انجام...");
    started_ = services_.context.clock.now();
    file_.open(filename_, std::ios::binary | std::ios::trunc);
    created_ = true;
    if (!file_) {
      throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot create " + base::utf8_of(filename_));
    }
  }

  void take(std::string_view chunk) {
    if (chunk.empty()) {
      return;
    }
    if (chunk.size() > max_bytes_ - count_) {
      throw_too_large();
    }
    file_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (!file_) {
      throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot write " + base::utf8_of(filename_));
    }
    count_ += chunk.size();
    if (length_ > 0) {
      show_progress();
    }
  }

  void finish() {
    file_.close();
    if (!file_) {
      throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot close " + base::utf8_of(filename_));
    }
    window_.reset();
  }

  void close_window() { window_.reset(); }

  // A cancelled, refused or broken archive is of no use to a later attempt.
  void remove_partial_file() {
    if (!created_) {
      return;
    }
    file_.close();
    std::error_code error;
    std::filesystem::remove(filename_, error);
    if (error) {
      services_.context.log.warning("فایل ناقص آپدیت پاک نشد: " + base::utf8_of(filename_) + ": " +
                                    error.message());
    }
  }

 private:
  [[noreturn]] void throw_too_large() const {
    throw std::runtime_error("آرشیو آپدیت بزرگ‌تر از حد مجاز است (" +
                             std::to_string(max_bytes_) + " بایت)");
  }

  void show_progress() {
    const double progress = static_cast<double>(count_) / static_cast<double>(length_) * 100.0;
    const double elapsed =
        std::chrono::duration<double>(services_.context.clock.now() - started_).count();
    std::optional<std::string> speed;
    if (elapsed > 0) {
      speed = "سرعت: " + one_decimal(static_cast<double>(count_) / elapsed / 1024.0) + " KB/s";
    }
    window_->show_progress(progress, one_decimal(progress) + "%",
                           speed ? std::optional<std::string_view>(*speed) : std::nullopt);
  }

  const UpdateServices& services_;
  const std::filesystem::path& filename_;
  std::uint64_t max_bytes_;
  bool created_ = false;
  std::unique_ptr<base::DownloadProgressWindow> window_;
  std::ofstream file_;
  std::uint64_t length_ = 0;
  std::uint64_t count_ = 0;
  std::chrono::system_clock::time_point started_;
};

}  // namespace

bool download_update(const UpdateServices& services, std::string_view url,
                     const std::filesystem::path& filename) {
  ArchiveDownload download(services, filename);
  try {
    require_verified_channel(url);
    net::RequestOptions options =
        net::request_options(services.context.http, services.context.waits.update_download_timeout);
    options.low_speed = net::LowSpeedLimit{services.context.waits.stall_bytes_per_second,
                                           services.context.waits.stall_time};
    options.fail_on_http_error = true;
    options.chunk_size = CHUNK_SIZE;
    options.stop = services.ui.stop_token();
    // A redirect must not leave the verified channel: refused before anything is sent there.
    options.redirect_check = [](std::string_view location) { require_verified_channel(location); };
    net::StreamHandlers handlers;
    handlers.on_head = [&download](const net::Response& head) { download.begin(head); };
    handlers.on_chunk = [&download](std::string_view chunk) { download.take(chunk); };
    net::http_get_streamed(url, options, handlers);
    download.finish();
    return true;
  } catch (const std::exception& error) {
    download.close_window();
    download.remove_partial_file();
    if (services.ui.stop_token().stop_requested()) {
      services.context.log.info("دانلود آپدیت لغو شد");
      return false;
    }
    services.context.log.error("خطا در دانلود آپدیت: " + std::string(error.what()));
    return false;
  }
}

}  // namespace reelnest::update
