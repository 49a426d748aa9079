#include "gui/batch/batch_actions.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <random>

#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/download/idm_handoff.h"
#include "core/download/internal_download.h"
#include "core/store/user_settings.h"
#include "gui/app/direct_download_card.h"
#include "gui/app/link_list.h"
#include "gui/app/main_window.h"
#include "gui/app/save_card.h"

namespace reelnest::gui {

batch::BatchRequest batch_request_of(MainWindow& window) {
  batch::BatchRequest request;
  for (const QString& row : window.link_list().texts()) {
    request.links.push_back(row.toStdString());
  }
  request.save_path = window.save_card().entry_save_path().text().toStdString();
  request.trailer = window.trailer_enabled();
  request.make_icon = window.make_icon_enabled();
  request.dubsub_mode = window.dubsub_mode().toStdString();
  request.direct_link = window.direct_download_card().entry_custom_url().text().toStdString();
  return request;
}

void save_movies(MainWindow& window, const base::Context& context, app::AppState& state) {
  const base::Settings settings = app::resolve_settings(store::load_user_settings(context));
  save_movies(window, context, settings, state);
}

void save_movies(MainWindow& window, const base::Context& context, const base::Settings& settings,
                 app::AppState& state) {
  imaging::RandomEngine random(std::random_device{}());
  const batch::BatchServices services(context, settings, state, window.ui(),
                                      base::find_resource_dir(base::path_from_utf8(
                                          QCoreApplication::applicationDirPath().toStdString())),
                                      random);
  batch::save_movies(services, batch_request_of(window));
}

void on_download_internal(MainWindow& window, const base::Context& context) {
  const DirectDownloadTarget target = window.direct_download_target();
  download::download_file_internal(context, window.ui(), target.link.toStdString(),
                                   target.destination.toStdString());
}

void on_download_idm(MainWindow& window, const base::Context& context) {
  const DirectDownloadTarget target = window.direct_download_target();
  download::download_with_idm(context, window.ui(), target.link.toStdString(),
                              target.destination.toStdString());
}

}  // namespace reelnest::gui
