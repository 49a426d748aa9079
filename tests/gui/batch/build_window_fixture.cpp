/*
 * Sets up a main window whose builds talk to the fake servers and write into a folder of the
 * test's own, then gives tests short ways to fill in links, start a build and watch the log.
 */
#include "build_window_fixture.h"

#include <QLineEdit>

#include "core/base/utf8_path.h"
#include "fake_build_servers.h"
#include "gui/batch/batch_actions.h"
#include "gui/batch/save_card.h"
#include "gui/kit/link_list.h"
#include "support/test_app.h"

namespace reelnest::gui::test {

// settings_ is taken from tmdb_, which works because the header declares tmdb_ first; keep that
// order.
BuildWindowTest::BuildWindowTest() : settings_(tmdb_.settings()), target_(app_.root() / "films") {
  serve_plain_posters(tmdb_);
  std::filesystem::create_directories(target_);
  write_fake_server_settings(settings_, app_.context().paths.user_settings_file);
  window().save_card().entry_save_path().setText(QString::fromStdString(base::utf8_of(target_)));
}

// Rows are added but not removed: with fewer codes than rows, the later rows keep their old text
// and would be built too.
void BuildWindowTest::set_links(const std::vector<std::string>& imdb_codes) {
  LinkList& links = window().link_list();
  while (links.url_entries().size() < imdb_codes.size()) {
    links.add_url_field();
  }
  for (std::size_t i = 0; i < imdb_codes.size(); ++i) {
    links.url_entries()[i].entry->setText(
        QString::fromStdString("https://reelnest.example/title/" + imdb_codes[i] + "/"));
  }
}

void BuildWindowTest::start_build() {
  save_movies(window(), app_.context(), settings_, state_);
}

bool BuildWindowTest::logged(const QString& text) {
  // Joined by line breaks, so a text without one can't match across two lines.
  return log_lines().join(QLatin1Char('\n')).contains(text);
}

bool BuildWindowTest::wait_for_line(const QString& text, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!logged(text)) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace reelnest::gui::test
