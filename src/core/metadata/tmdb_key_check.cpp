#include "core/metadata/tmdb_key_check.h"

#include "core/metadata/tmdb_requests.h"
#include "core/net/http_client.h"
#include "core/net/secret_redaction.h"

namespace reelnest::metadata {
namespace {

constexpr std::chrono::milliseconds CHECK_TIMEOUT{15000};

std::string connection_reason(const net::HttpError& error) {
  switch (error.kind()) {
    case net::HttpErrorKind::timeout:
      return "سرور TMDB در زمان مقرر پاسخ نداد";
    case net::HttpErrorKind::status:
      return "سرور TMDB با خطای " + std::to_string(error.status()) + " پاسخ داد";
    default:
      return "اتصال به TMDB برقرار نشد؛ اینترنت یا پروکسی را بررسی کنید";
  }
}

}  // namespace

TmdbKeyCheck check_tmdb_key(const base::Context& context, const base::Settings& settings) {
  if (settings.tmdb_api_key.empty()) {
    return {false, "کلیدی وارد نشده است"};
  }
  net::RequestOptions options = net::request_options(context.http, CHECK_TIMEOUT);
  options.deadline = net::API_DEADLINE;
  if (!settings.proxy.empty()) {
    options.proxy = settings.proxy;
  }
  try {
    decode_tmdb_json(net::http_get(tmdb_url(settings, "/3/configuration", ""), options));
    context.log.info("کلید API سایت TMDB آزمایش شد و پذیرفته شد");
    return {true, "✅ کلید را TMDB پذیرفت"};
  } catch (const ApiKeyRejectedError&) {
    context.log.warning("کلید API سایت TMDB آزمایش شد و پذیرفته نشد");
    return {false, "❌ TMDB این کلید را نپذیرفت"};
  } catch (const net::HttpError& error) {
    context.log.error(std::string("خطا در آزمایش کلید TMDB: ") + error.what());
    return {false, "❌ " + connection_reason(error)};
  } catch (const std::exception& error) {
    context.log.error(std::string("خطا در آزمایش کلید TMDB: ") +
                      net::redact_api_keys(error.what()));
    return {false, "❌ پاسخ TMDB خوانده نشد"};
  }
}

}  // namespace reelnest::metadata
