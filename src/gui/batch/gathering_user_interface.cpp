#include "gui/batch/gathering_user_interface.h"

namespace reelnest::gui {
namespace {

std::string first_line(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

}  // namespace

std::vector<GatheredNotice> GatheringUserInterface::notices() const {
  const std::scoped_lock lock(mutex_);
  return notices_;
}

void GatheringUserInterface::show_gathered_boxes() {
  for (const GatheredNotice& notice : notices()) {
    job_.show_error(notice.title, notice.text);
  }
}

void GatheringUserInterface::gather(std::string_view title, std::string_view text) {
  std::string summary = std::string(title) + ": " + first_line(text);
  job_.log_message(summary);
  const std::scoped_lock lock(mutex_);
  notices_.push_back(
      {std::string(title), std::string(text), std::move(summary), std::string(text)});
}

void GatheringUserInterface::show_info(std::string_view title, std::string_view text) {
  gather(title, text);
}

void GatheringUserInterface::show_warning(std::string_view title, std::string_view text) {
  gather(title, text);
}

void GatheringUserInterface::show_error(std::string_view title, std::string_view text) {
  gather(title, text);
}

void GatheringUserInterface::show_failure(const base::FailureNotice& notice) {
  // The run has logged the failure with its details already.
  const std::scoped_lock lock(mutex_);
  notices_.push_back(
      {notice.title, notice.text, notice.summary, notice.text + "\n" + notice.details});
}

}  // namespace reelnest::gui
