#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/user_interface.h"

// The texts that tell the user and the log file about a failure of the batch run.
namespace reelnest::batch {

// A link that cannot be built, with the Persian reason shown to the user.
class LinkFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure's message as it is shown; "unknown failure" for something that is no exception.
std::string failure_message(const std::exception_ptr& failure);

// A multi-line diagnostic: the kind of failure, its message, and where it happened.
std::string failure_details(const std::exception_ptr& failure, std::string_view where);

// "{heading}\n{message}\n\nجزئیات خطا:\n{details}"
std::string failure_report(std::string_view heading, const std::exception_ptr& failure,
                           std::string_view where);

// One Persian line for the user: the failure's own message for the program's failures that say
// it in Persian, otherwise what kind of trouble it was (a server's error status, no connection,
// the disk) without requests or paths.
std::string failure_reason(const std::exception_ptr& failure);

// The notice of a failure the run goes on after: the box "{heading}\n{message}", the summary
// "{subject}: {reason}" and the details.
base::FailureNotice failure_notice(std::string_view title, std::string_view heading,
                                   std::string_view subject, const std::exception_ptr& failure,
                                   std::string_view where);

}  // namespace reelnest::batch
