#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/telegram/bot_api_client.h"
#include "core/telegram/posted_record.h"
#include "core/telegram/posting_queue.h"

// Sending the posts the record keeps pending: each to its own channel, as it was kept, through
// the bot configured now. One that goes is dropped from the pending ones (PostedRecord::add),
// one postponed again stays, one whose outcome is unknown is dropped (it may be in the
// channel); one that fails otherwise stays, to be tried again.
namespace reelnest::telegram {

// Queues every pending post; answers how many. `done` and `status` as in PostJob.
std::size_t enqueue_pending_posts(PostingQueue& queue, const PostedRecord& record,
                                  const BotConnection& connection, bool repost,
                                  const std::function<void(const PostReport&)>& done,
                                  const std::function<void(const std::string&)>& status = {});

// The question the window asks at its start when `count` posts are pending.
std::string pending_posts_question(std::size_t count);

}  // namespace reelnest::telegram
