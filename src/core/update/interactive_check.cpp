/*
 * Leads the user through an update: fetch the server's version, compare it, ask, download, install
 * and report. check_for_updates makes the decisions and catches the standard exceptions of the
 * steps below it, while download_and_install runs only after a yes. The stop token is consulted
 * after a step has failed, to tell a cancellation from an error.
 */
#include "core/update/interactive_check.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "core/base/constants.h"
#include "core/net/ascii_text.h"
#include "core/net/http_client.h"
#include "core/net/url_host.h"
#include "core/update/server_version.h"
#include "core/update/update_addresses.h"
#include "core/update/update_download.h"
#include "core/update/update_install.h"
#include "core/update/update_record.h"
#include "core/update/version_text.h"
#include "core/update/window_title.h"

namespace reelnest::update {
namespace {

// Searches without regard to case, one character at a time: "Connection Timeout" matches, "timed
// out" does not.
bool mentions_timeout(std::string_view description) {
  constexpr std::string_view TIMEOUT = "timeout";
  const auto found = std::search(description.begin(), description.end(), TIMEOUT.begin(),
                                 TIMEOUT.end(), [](char text, char word) {
                                   return net::equals_ignoring_case(std::string_view(&text, 1),
                                                                    std::string_view(&word, 1));
                                 });
  return found != description.end();
}

// The kind settles it for an HttpError marked as a timeout; for other errors the wording is all
// there is to go by.
bool is_timeout(const std::exception& error) {
  const auto* http_error = dynamic_cast<const net::HttpError*>(&error);
  return (http_error != nullptr && http_error->kind() == net::HttpErrorKind::timeout) ||
         mentions_timeout(error.what());
}

std::string update_offer_text(const std::string& server_version) {
  const std::string current(base::VERSION);
  return "نسخه جدید " + server_version + " در دسترس است.\n\nنسخه فعلی: " + current +
         "\nنسخه جدید: " + server_version + "\n\nآیا میخواهید آپدیت را دانلود و نصب کنید؟";
}

void offer_product_page(const UpdateServices& services, std::string_view title,
                        std::string_view text) {
  if (services.ui.ask_yes_no(title, text)) {
    services.ui.open_url(product_page_url(services.settings.site_url));
  }
}

void download_and_install(const UpdateServices& services, const std::string& server_version) {
  base::UserInterface& ui = services.ui;
  const std::string url = archive_url(services.settings.update_url, server_version);
  const std::filesystem::path archive =
      services.context.paths.app_data_dir / archive_file_name(server_version);
  ui.log_message("شروع دانلود آپدیت...");
  // False stands for a cancelled download as well as a failed one. Only the failure brings an
  // error window and the offer of a manual download.
  if (!download_update(services, url, archive)) {
    if (ui.stop_token().stop_requested()) {
      ui.log_message("⏹ دانلود آپدیت لغو شد");
      return;
    }
    ui.show_error("خطا", "خطا در دانلود آپدیت");
    offer_product_page(services, "دانلود دستی", "آیا میخواهید به سایت بروید و دستی دانلود کنید؟");
    return;
  }
  ui.log_message("دانلود آپدیت کامل شد");
  if (!install_update(services, archive)) {
    ui.show_error("خطا", "خطا در نصب آپدیت");
    return;
  }
  ui.log_message("آپدیت با موفقیت نصب شد");
  // Reached only after a successful install; the returns above keep the record, so a newer version
  // noted there is not forgotten. It is deleted before the title refresh is scheduled.
  delete_update_record(services.context);
  schedule_update_title(services.context, ui);
}

}  // namespace

bool check_for_updates(const UpdateServices& services) {
  try {
    const std::optional<std::string> server_version =
        fetch_server_version(services, services.context.waits.interactive_update_timeout);
    if (!server_version) {
      return false;
    }
    // An equal version and an older one on the server both end here.
    if (!is_newer_version(*server_version, base::VERSION)) {
      services.ui.show_info("وضعیت آپدیت", "شما آخرین نسخه را دارید");
      return false;
    }
    // Returns before any question or download, so files that the package manager owns are not
    // replaced from here.
    if (services.install_target.package_managed) {
      services.ui.show_info("آپدیت جدید 🔄", "نسخه جدید " + *server_version + " در دسترس است.\n\n" +
                                                std::string(PACKAGE_MANAGER_TEXT));
      return true;
    }
    // A no to the download leads to a second question, about the site. The answer to that one does
    // not change the result.
    if (!services.ui.ask_yes_no("آپدیت جدید 🔄", update_offer_text(*server_version))) {
      offer_product_page(
          services, "باز کردن سایت",
          "آیا میخواهید به سایت " + net::site_domain(services.settings.site_url) + " بروید؟");
      return true;
    }
    download_and_install(services, *server_version);
    return true;
  } catch (const std::exception& error) {
    // A stop during the fetch or a later step can arrive as an exception, so the token is checked
    // before the exception is reported as an error.
    if (services.ui.stop_token().stop_requested()) {
      services.ui.log_message("⏹ بررسی آپدیت متوقف شد");
      return false;
    }
    const std::string description = error.what();
    services.context.log.error("خطا در بررسی آپدیت: " + description);
    // The user gets a short connection message for a timeout; the full description is already in
    // the log from the line before.
    services.ui.log_message(is_timeout(error) ? "خطا در اتصال به سرور آپدیت"
                                              : "خطا در بررسی آپدیت: " + description);
    return false;
  }
}

}  // namespace reelnest::update
