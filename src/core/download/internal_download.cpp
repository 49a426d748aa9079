#include "core/download/internal_download.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/base/number_text.h"
#include "core/base/utf8_path.h"
#include "core/download/download_file_name.h"
#include "core/download/download_request_check.h"
#include "core/download/name_in_use.h"
#include "core/download/partial_file.h"
#include "core/net/http_client.h"

namespace reelnest::download {
namespace {

// `expected` must not be 0, as it is the divisor. With 1536 of 4096 bytes received the line shows
// 37.5 percent.
std::string progress_line(std::uint64_t received, std::uint64_t expected) {
  const double percent = static_cast<double>(received) / static_cast<double>(expected) * 100.0;
  return "دانلود داخلی: " + base::fixed_point_text(percent, 1) + "%";
}

// Streams the answer into the file named from its head; returns the file's full path.
std::string stream_to_file(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                           std::string_view dest_folder,
                           const std::vector<std::string>& names_in_use) {
  net::RequestOptions options = net::request_options(ctx.http, ctx.waits.download_timeout);
  options.low_speed = net::LowSpeedLimit{ctx.waits.stall_bytes_per_second, ctx.waits.stall_time};
  options.chunk_size = DOWNLOAD_CHUNK_SIZE;
  options.stop = ui.stop_token();
  // The file as the server has it: a .gz stays compressed, a body is never inflated on the way.
  options.decode_content = false;
  // The status is tested before the file is opened, so an error answer creates no file.
  options.fail_on_http_error = true;

  std::unique_ptr<PartialFile> file;
  std::filesystem::path full_path;
  std::uint64_t expected = 0;
  std::uint64_t received = 0;
  net::StreamHandlers handlers;
  handlers.on_head = [&](const net::Response& head) {
    // Named after the link as given, not the address reached after redirects.
    const std::string name = name_clear_of(_guess_filename_from_url(ctx, url, &head), names_in_use);
    full_path = base::path_from_utf8(dest_folder) / base::path_from_utf8(name);
    expected = net::content_length(head.headers).value_or(0);
    file = std::make_unique<PartialFile>(full_path);
  };
  handlers.on_chunk = [&](std::string_view chunk) {
    if (chunk.empty()) {
      return;
    }
    file->write(chunk);
    received += chunk.size();
    if (expected != 0) {
      ui.log_message(progress_line(received, expected));
    }
  };
  net::http_get_streamed(url, options, handlers);
  file->complete();
  return base::utf8_of(full_path);
}

}  // namespace

bool download_file_internal(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                            std::string_view dest_folder,
                            const std::vector<std::string>& names_in_use) {
  if (!check_download_request(ui, url, dest_folder)) {
    return false;
  }
  ui.log_message("در حال دانلود به این پوشه: " + std::string(dest_folder));
  ui.log_message("📁 پوشه ذخیره: " + std::string(dest_folder));
  ui.log_message("شروع دانلود: " + std::string(url));
  try {
    const std::string full_path = stream_to_file(ctx, ui, url, dest_folder, names_in_use);
    ui.log_message("دانلود داخلی کامل شد ✅");
    ui.log_message("دانلود کامل شد: " + full_path);
    ui.show_info("موفق", "دانلود کامل شد:\n" + full_path);
    return true;
  } catch (const std::exception& error) {
    if (ui.stop_token().stop_requested()) {
      // The user's own choice: no error box; the partial file is already gone.
      ctx.log.info("دانلود داخلی متوقف شد: " + std::string(url));
      ui.log_message("⏹ دانلود متوقف شد");
      return false;
    }
    ctx.log.error(std::string("خطا در دانلود داخلی: ") + error.what());
    ui.show_error("خطا", std::string("دانلود ناموفق بود:\n") + error.what());
    return false;
  }
}

}  // namespace reelnest::download
