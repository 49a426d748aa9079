/*
 * Turns the record's pending posts into jobs for the posting queue and words the question that
 * offers to send them. Queuing leaves the record as it is.
 */
#include "core/telegram/pending_posts.h"

#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {

std::size_t enqueue_pending_posts(PostingQueue& queue, const PostedRecord& record,
                                  const BotConnection& connection, bool repost,
                                  const std::function<void(const PostReport&)>& done,
                                  const std::function<void(const std::string&)>& status) {
  std::size_t count = 0;
  // pending() returns a fresh vector that lives as long as the loop, so moving the channel and the
  // post out of it takes nothing from the stored document.
  for (PendingPost& pending : record.pending()) {
    PostJob job;
    job.target = {connection, std::move(pending.chat_id)};
    job.post = std::move(pending.post);
    job.repost = repost;
    job.done = done;
    job.status = status;
    queue.enqueue(std::move(job));
    ++count;
  }
  return count;
}

std::string pending_posts_question(std::size_t count) {
  const std::string what = " ارسال به کانال تلگرام مانده است";
  const std::string why = " (به تعویق افتاده یا ارسال‌نشده).";
  return persian_number(static_cast<long long>(count)) + what + why + " اکنون ارسال شوند؟";
}

}  // namespace reelnest::telegram
