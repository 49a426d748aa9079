#pragma once

#include <memory>

#include "core/base/context.h"
#include "core/telegram/posted_record.h"
#include "core/telegram/posting_queue.h"

namespace reelnest::gui {

// The program's posting to the channel: the record of what was posted and the queue that paces
// every post (the share window's and the automatic ones). Lives as long as the main window.
class TelegramPosting {
 public:
  explicit TelegramPosting(const base::Context& context)
      : context_(context), record_(context), queue_(context, record_) {}

  const base::Context& context() const { return context_; }
  telegram::PostedRecord& record() { return record_; }
  telegram::PostingQueue& queue() { return queue_; }

 private:
  const base::Context& context_;
  telegram::PostedRecord record_;
  telegram::PostingQueue queue_;
};

}  // namespace reelnest::gui
