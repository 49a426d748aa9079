/*
 * Turns a captured exception into text for the user and the log. Both failure_kind() and
 * failure_message() rethrow the pointer to learn what it holds; failure_details() puts their
 * answers together with the place, and failure_report() sets a heading and the message before
 * those details.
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
  }
  // Reached only for a value outside the listed kinds; with no default case, compilers can warn
  // when a new enumerator is not handled.
  return "HttpError";
}

std::string filesystem_error_kind(const std::filesystem::filesystem_error& error) {
  std::string kind = "filesystem_error (" + error.code().message() + ")";
  // An error may carry no path, one or two, so this gives one to three lines; a rename typically
  // names both its source and its target.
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
  // Rethrowing a null pointer is undefined behaviour, so it has to be answered before the try.
  if (!failure) {
    return "unknown failure";
  }
  // The first matching handler wins, so derived types must stand before their bases:
  // filesystem_error is a system_error, which is a runtime_error, as is LinkFailure. With
  // runtime_error moved up, a LinkFailure would be reported as "runtime_error".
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
    return "logic_error";
  } catch (const std::exception&) {
    return "exception";
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

std::string failure_message(const std::exception_ptr& failure) {
  if (!failure) {
    return "unknown failure";
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    // The text is copied into the returned string before the handler ends, so it does not depend
    // on the exception's lifetime.
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

std::string failure_details(const std::exception_ptr& failure, std::string_view where) {
  return "kind: " + failure_kind(failure) + "\nmessage: " + failure_message(failure) +
         "\nwhere: " + std::string(where);
}

std::string failure_report(std::string_view heading, const std::exception_ptr& failure,
                           std::string_view where) {
  // The message appears twice on purpose of the layout: alone under the heading, and again on the
  // "message: " line of the details.
  return std::string(heading) + "\n" + failure_message(failure) + "\n\nجزئیات خطا:\n" +
         failure_details(failure, where);
}

}  // namespace reelnest::batch
