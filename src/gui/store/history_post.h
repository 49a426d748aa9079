#pragma once

#include <QString>
#include <string>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/sharing/channel_links.h"

namespace reelnest::gui {

class JobRunner;
class TelegramPosting;

// What posting a title from the history reaches. `mode` is the kind of build the main window is
// set to; the title's folder is the one the duplicate index lists for it.
struct HistoryPosting {
  JobRunner& jobs;
  TelegramPosting& telegram;
  const base::Settings& settings;
  sharing::ChannelLinks links;  // a copy: the worker must not read the window's own
  std::string mode;
};

// Posts the title `imdb_code` built before, on a background job: its folder is the newest one
// the duplicate index lists for it in `posting.mode`; the folder's markers, a lookup and its
// pictures make the post, which goes through the window's posting queue. A title the channel
// has already asks first. Every outcome is a box: no folder, a folder refused, a post that
// could not be made, and the queue's report of the post.
void post_title_from_history(const HistoryPosting& posting, const std::string& imdb_code);

}  // namespace reelnest::gui
