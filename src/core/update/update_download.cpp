/*
 * Downloads one archive to disk by wiring a streamed HTTP GET to an ArchiveDownload: the response
 * head goes to begin, each body chunk to take, and finish runs once the request has returned. A
 * std::exception thrown on that path ends in one catch block, which cleans up and turns it into
 * false.
 */
#include "core/update/update_download.h"

#include <exception>
#include <string>

#include "core/net/http_client.h"
#include "core/update/archive_download.h"
#include "core/update/update_addresses.h"

namespace reelnest::update {
namespace {

constexpr std::size_t CHUNK_SIZE = 8192;

}  // namespace

bool download_update(const UpdateServices& services, std::string_view url,
                     const std::filesystem::path& filename) {
  ArchiveDownload download(services, filename);
  try {
    // Inside the try, so a refused address is logged and cleaned up like a network failure.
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
    // The stop token, not the exception's type, tells a cancel from a failure: an error that
    // arrives after a stop was requested is logged as a cancel.
    if (services.ui.stop_token().stop_requested()) {
      services.context.log.info("دانلود آپدیت لغو شد");
      return false;
    }
    services.context.log.error("خطا در دانلود آپدیت: " + std::string(error.what()));
    return false;
  }
}

}  // namespace reelnest::update
