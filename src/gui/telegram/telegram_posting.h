#pragma once

#include <memory>

#include "app/context.h"
#include "telegram/posted_record.h"
#include "telegram/posting_queue.h"

namespace reelnest::gui {

// The program's posting to the channel: the record of what was posted and the queue that paces
// every post (the share window's and the automatic ones). Lives as long as the main window.
class TelegramPosting {
 public:
  explicit TelegramPosting(const app::Context& context)
      : context_(context), record_(context), queue_(context, record_) {}

  const app::Context& context() const { return context_; }
  telegram::PostedRecord& record() { return record_; }
  telegram::PostingQueue& queue() { return queue_; }

 private:
  const app::Context& context_;
  telegram::PostedRecord record_;
  telegram::PostingQueue queue_;
};

}  // namespace reelnest::gui
