/*
 * Streams one archive answer to disk under a byte cap, with a progress window beside it. begin
 * must come first, as take writes to the file and moves the window that begin opened; finish ends
 * a complete download, while close_window and remove_partial_file clear up without it. The cap is
 * tested against the announced length and again against the running count, so an absent or false
 * length cannot get past it.
 */
#include "core/update/archive_download.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/base/number_text.h"
#include "core/base/utf8_path.h"

namespace reelnest::update {
namespace {

// Content-Length as a byte count; 0 when absent or not a number (the archive is then taken
// without progress, and the cap still holds for what arrives).
std::uint64_t expected_length(const base::Context& context, const net::Response& head) {
  try {
    return net::content_length(head.headers).value_or(0);
  } catch (const std::runtime_error& error) {
    context.log.warning(std::string("طول آرشیو آپدیت خوانده نشد: ") + error.what());
    return 0;
  }
}

std::string one_decimal(double value) {
  return base::fixed_point_text(value, 1);
}

}  // namespace

ArchiveDownload::ArchiveDownload(const UpdateServices& services,
                                 const std::filesystem::path& filename)
    : services_(services),
      filename_(filename),
      max_bytes_(services.install_target.max_archive_bytes) {}

void ArchiveDownload::begin(const net::Response& head) {
  length_ = expected_length(services_.context, head);
  if (length_ > max_bytes_) {
    throw_too_large();
  }
  window_ =
      services_.ui.open_download_progress_window("دانلود آپدیت", "📥 دانلود آپدیت در حال انجام...");
  started_ = services_.context.clock.now();
  file_.open(filename_, std::ios::binary | std::ios::trunc);
  // Set before the open is checked, so remove_partial_file acts after a failed open too. When
  // begin throws earlier, a file that already has this name is left alone.
  created_ = true;
  if (!file_) {
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            "cannot create " + base::utf8_of(filename_));
  }
}

void ArchiveDownload::take(std::string_view chunk) {
  if (chunk.empty()) {
    return;
  }
  // count_ never exceeds max_bytes_, so the subtraction cannot wrap, while a sum could. With a cap
  // of 100 and 90 taken, a chunk of 10 passes and one of 11 is refused.
  if (chunk.size() > max_bytes_ - count_) {
    throw_too_large();
  }
  file_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  if (!file_) {
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            "cannot write " + base::utf8_of(filename_));
  }
  count_ += chunk.size();
  // Without a length there is no percentage, and show_progress would divide by zero.
  if (length_ > 0) {
    show_progress();
  }
}

void ArchiveDownload::finish() {
  // Closing flushes what is still buffered, so a full disk may first show here.
  file_.close();
  if (!file_) {
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            "cannot close " + base::utf8_of(filename_));
  }
  window_.reset();
}

void ArchiveDownload::close_window() {
  window_.reset();
}

// A cancelled, refused or broken archive is of no use to a later attempt.
void ArchiveDownload::remove_partial_file() {
  if (!created_) {
    return;
  }
  // Windows does not remove a file that this stream still holds open.
  file_.close();
  std::error_code error;
  std::filesystem::remove(filename_, error);
  if (error) {
    services_.context.log.warning("فایل ناقص آپدیت پاک نشد: " + base::utf8_of(filename_) + ": " +
                                  error.message());
  }
}

void ArchiveDownload::throw_too_large() const {
  throw std::runtime_error("آرشیو آپدیت بزرگ‌تر از حد مجاز است (" +
                           std::to_string(max_bytes_) + " بایت)");
}

void ArchiveDownload::show_progress() {
  // 512000 of 2048000 bytes after 2 seconds give 25.0% and 512000 / 2 / 1024 = 250.0 KB/s.
  const double progress = static_cast<double>(count_) / static_cast<double>(length_) * 100.0;
  const double elapsed =
      std::chrono::duration<double>(services_.context.clock.now() - started_).count();
  std::optional<std::string> speed;
  // The system clock can be set back and the first chunk can come at once, so elapsed may be zero
  // or negative; the speed is then left out.
  if (elapsed > 0) {
    speed = "سرعت: " + one_decimal(static_cast<double>(count_) / elapsed / 1024.0) + " KB/s";
  }
  window_->show_progress(progress, one_decimal(progress) + "%",
                         speed ? std::optional<std::string_view>(*speed) : std::nullopt);
}

}  // namespace reelnest::update
