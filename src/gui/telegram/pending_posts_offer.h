#pragma once

#include "core/base/context.h"
#include "core/base/settings.h"

namespace reelnest::gui {

class JobRunner;
class TelegramPosting;

// At the window's start: when the posted record keeps posts pending, a background job asks
// whether to send them now (a question through the window's boxes) and, on yes, sends them
// through the window's posting queue, each report a line of the operation log. On no they stay
// for the next start or `reelnest-cli post --pending`. Nothing of it runs on the GUI thread.
void offer_pending_posts(JobRunner& jobs, TelegramPosting& telegram,
                         const base::Settings& settings);

}  // namespace reelnest::gui
