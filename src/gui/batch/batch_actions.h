#pragma once

#include "core/app/app_state.h"
#include "core/app/settings.h"
#include "core/base/context.h"
#include "core/batch/batch_run.h"

namespace reelnest::gui {

class BatchWindow;

// The window's part of a batch run: its link rows, save location, switches and direct link.
batch::BatchRequest batch_request_of(BatchWindow& window);

// "🚀 ساخت پوشه و دانلود": a batch run of what the window shows, with the settings read now, as
// the window's foreground job (nothing happens while another one runs).
void save_movies(BatchWindow& window, const base::Context& context, app::AppState& state);
// The same with given settings.
void save_movies(BatchWindow& window, const base::Context& context, const base::Settings& settings,
                 app::AppState& state);

// "⬇️ دانلود داخلی" and "⚡ دانلود با IDM": the direct link into the last
// title folder built, else the save location, as the window's foreground job.
void on_download_internal(BatchWindow& window, const base::Context& context);
void on_download_idm(BatchWindow& window, const base::Context& context);

}  // namespace reelnest::gui
