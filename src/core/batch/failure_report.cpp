/*
 * Turns a caught exception into the texts that are shown and logged for it. The type is found by
 * rethrowing the exception_ptr into a chain of catch clauses: one chain gives the English kind for
 * the diagnostics, another the Persian reason for the user. failure_notice and failure_report only
 * join these pieces. A null pointer, or a thrown object that is not a std::exception, gets a fixed
 * text, so callers need not check beforehand.
 */
#include "core/batch/failure_report.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/metadata/title_lookup.h"
#include "core/net/http_client.h"

namespace reelnest::batch {
namespace {

// There is no default label, so a compiler that warns about unhandled enumerators can point out a
// kind added later. The return after the switch answers for a value that matches no case.
std::string http_error_kind(const net::HttpError& error) {
  switch (error.kind()) {
    case net::HttpErrorKind::timeout:
      return "HttpError (timeout)";
    case net::HttpErrorKind::connection:
      return "HttpError (connection)";
    case net::HttpErrorKind::status:
      return "HttpError (status " + std::to_string(error.status()) + ")";
    case net::HttpErrorKind::invalid_url:
      return "HttpError (invalid URL)";
    case net::HttpErrorKind::too_large:
      return "HttpError (body too large)";
    case net::HttpErrorKind::stopped:
      return "HttpError (stopped)";
  }
  return "HttpError";
}

// The error code's message does not tell which file was concerned, so each non-empty path adds a
// line of its own. An error that carries two paths, as a failed rename can, gives three lines; one
// without paths gives just the first.
std::string filesystem_error_kind(const std::filesystem::filesystem_error& error) {
  std::string kind = "filesystem_error (" + error.code().message() + ")";
  if (!error.path1().empty()) {
    kind += "\npath: " + base::utf8_of(error.path1());
  }
  if (!error.path2().empty()) {
    kind += "\npath: " + base::utf8_of(error.path2());
  }
  return kind;
}

// The most specific kind the program knows for the failure.
std::string failure_kind(const std::exception_ptr& failure) {
  // Rethrowing a null exception_ptr is undefined behaviour, so this check has to come first.
  if (!failure) {
    return "unknown failure";
  }
  // Clauses are tried from top to bottom, so a derived type must stand above its base.
  // filesystem_error derives from system_error, and that from runtime_error; in the reverse order
  // a disk failure would be named "runtime_error" and lose its paths.
  try {
    std::rethrow_exception(failure);
  } catch (const LinkFailure&) {
    return "LinkFailure";
  } catch (const net::HttpError& error) {
    return http_error_kind(error);
  } catch (const metadata::MissingApiKeyError&) {
    return "MissingApiKeyError";
  } catch (const metadata::ApiKeyRejectedError&) {
    return "ApiKeyRejectedError";
  } catch (const imaging::ImageDecodeError&) {
    return "ImageDecodeError";
  } catch (const std::filesystem::filesystem_error& error) {
    return filesystem_error_kind(error);
  } catch (const std::system_error& error) {
    return "system_error (" + error.code().message() + ")";
  } catch (const std::bad_alloc&) {
    return "bad_alloc";
  } catch (const std::runtime_error&) {
    return "runtime_error";
  } catch (const std::logic_error&) {
    // The last clauses name just the broad family of a type not listed above: std::out_of_range,
    // for example, ends here as "logic_error".
    return "logic_error";
  } catch (const std::exception&) {
    return "exception";
  } catch (...) {
    return "unknown failure";
  }
}

std::string http_error_reason(const net::HttpError& error) {
  switch (error.kind()) {
    case net::HttpErrorKind::timeout:
      return "سرور در زمان مقرر پاسخ نداد";
    case net::HttpErrorKind::connection:
      return "اتصال به سرور برقرار نشد؛ اینترنت یا پروکسی را بررسی کنید";
    case net::HttpErrorKind::status:
      return "سرور با خطای " + std::to_string(error.status()) + " پاسخ داد";
    case net::HttpErrorKind::invalid_url:
      return "آدرس سرور در تنظیمات معتبر نیست";
    case net::HttpErrorKind::too_large:
      return "پاسخ سرور بیش از اندازه بزرگ بود";
    case net::HttpErrorKind::stopped:
      return "درخواست متوقف شد";
  }
  return "خطا در ارتباط با سرور";
}

}  // namespace

std::string failure_reason(const std::exception_ptr& failure) {
  if (!failure) {
    return "خطای ناشناخته";
  }
  try {
    std::rethrow_exception(failure);
  } catch (const LinkFailure& error) {
    // The one clause that hands on the exception's own text, because a LinkFailure is thrown with
    // a reason already written for the user.
    return error.what();
  } catch (const net::HttpError& error) {
    return http_error_reason(error);
  } catch (const metadata::MissingApiKeyError&) {
    return "کلید API سایت TMDB تنظیم نشده است";
  } catch (const metadata::ApiKeyRejectedError&) {
    return "سایت TMDB کلید API را نپذیرفت";
  } catch (const imaging::ImageDecodeError&) {
    return "تصویر خوانده نشد";
  } catch (const std::filesystem::filesystem_error&) {
    // Has to stay above the system_error clause, its base class, or disk trouble would be shown as
    // a system error.
    return "خطا در نوشتن یا خواندن فایل روی دیسک";
  } catch (const std::system_error&) {
    return "خطای سیستم";
  } catch (const std::bad_alloc&) {
    return "حافظه کافی نبود";
  } catch (...) {
    return "خطای غیرمنتظره";
  }
}

base::FailureNotice failure_notice(std::string_view title, std::string_view heading,
                                   std::string_view subject, const std::exception_ptr& failure,
                                   std::string_view where) {
  // The text carries the raw message and the summary the Persian reason, so the two can differ for
  // the same failure. Designated initializers must follow the order in which FailureNotice
  // declares its members.
  return base::FailureNotice{
      .title = std::string(title),
      .text = std::string(heading) + "\n" + failure_message(failure),
      .summary = std::string(subject) + ": " + failure_reason(failure),
      .details = failure_details(failure, where),
  };
}

std::string failure_message(const std::exception_ptr& failure) {
  if (!failure) {
    return "unknown failure";
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

// The kind may itself span several lines (a filesystem_error adds its paths), so the message is
// not always on the second line.
std::string failure_details(const std::exception_ptr& failure, std::string_view where) {
  return "kind: " + failure_kind(failure) + "\nmessage: " + failure_message(failure) +
         "\nwhere: " + std::string(where);
}

// The message appears twice, once under the heading and again inside the details.
std::string failure_report(std::string_view heading, const std::exception_ptr& failure,
                           std::string_view where) {
  return std::string(heading) + "\n" + failure_message(failure) + "\n\nجزئیات خطا:\n" +
         failure_details(failure, where);
}

}  // namespace reelnest::batch
