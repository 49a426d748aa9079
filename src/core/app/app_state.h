#pragma once

#include "core/batch/batch_state.h"
#include "core/sharing/channel_links.h"

namespace reelnest::app {

// The process-wide state of one program run. Owned by the GUI thread and passed by reference.
struct AppState : batch::BatchState {
  sharing::ChannelLinks links;
};

}  // namespace reelnest::app
