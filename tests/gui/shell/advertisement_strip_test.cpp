/*
 * Checks the strip that loads an advertisement page from the site and shows it as plain text. A
 * local HTTP server plays the site, and the page is fetched as a background job, so each test
 * waits for the jobs before reading the label. Clicks are sent as mouse events, and the addresses
 * they open are caught by a recorder.
 */
#include "gui/shell/advertisement_strip.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "support/fake_http_server.h"
#include "url_recorder.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Sends a press at the widget's centre with no release after it, so the strip has to react to the
// press itself.
void press(QWidget& widget, Qt::MouseButton button) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

class AdvertisementStripTest : public WindowTest {
 protected:
  base::Settings settings_for(const std::string& site) {
    base::Settings settings = app::built_in_settings();
    settings.site_url = site;
    // With no proxy the request goes directly to the local server.
    settings.proxy.clear();
    return settings;
  }
  reelnest::test::FakeHttpServer server_;
};

TEST_F(AdvertisementStripTest, ThePageTextShowsRightAlignedAndAClickOpensTheProductPage) {
  reelnest::test::FakeRoute page;
  page.body =
      "<p>" + std::string("\xD8\xAA\xD8\xAE\xD9\x81\xDB\x8C\xD9\x81") + "</p>\n\n<p>two</p>";
  page.content_type = "text/html; charset=utf-8";
  server_.serve("/reelnestad-text.html", page);
  load_advertisement(window(), app_.context(), settings_for(server_.base_url()));
  auto& label = find<QLabel>("advertisement_label");
  // Read before any waiting, so the answer cannot have been delivered yet.
  EXPECT_EQ(label.text(), QString()) << "the strip is there before the page has answered";
  ASSERT_TRUE(wait_for_jobs());
  // Four line breaks: two stand in the page between the paragraphs, and the closing and opening
  // tags account for the other two. The outer tags leave none at the ends.
  EXPECT_EQ(label.text(), q("تخفیف\n\n\n\ntwo"));
  EXPECT_TRUE(label.alignment() & Qt::AlignRight);
  EXPECT_TRUE(label.wordWrap());
  EXPECT_EQ(find<QLabel>("advertisement_hint").text(), q("با کلیک روی تبلیغ از ما حمایت کنید"));

  UrlRecorder browser;
  // Neither a left click on the hint nor a right click on the text may open a page.
  press(find<QLabel>("advertisement_hint"), Qt::LeftButton);
  press(label, Qt::RightButton);
  EXPECT_TRUE(browser.opened().isEmpty());
  press(label, Qt::LeftButton);
  EXPECT_EQ(browser.opened(),
            QStringList{QString::fromStdString(server_.base_url() + "/reelnest")});
}

TEST_F(AdvertisementStripTest, AnUnreachableSiteOrAnErrorLeavesAnEmptyLabelAndTheHint) {
  // The server is gone when the lambda returns, which leaves a port number where nothing should be
  // listening.
  const int closed_port = [] {
    reelnest::test::FakeHttpServer gone;
    return gone.port();
  }();
  load_advertisement(window(), app_.context(),
                     settings_for("http://127.0.0.1:" + std::to_string(closed_port)));
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_EQ(find<QLabel>("advertisement_label").text(), QString());
  EXPECT_FALSE(find<QLabel>("advertisement_hint").text().isEmpty());

  reelnest::test::FakeRoute missing;
  missing.status = 404;
  missing.body = "<p>not here</p>";
  server_.serve("/reelnestad-text.html", missing);
  QFrame* strip = load_advertisement(window(), app_.context(), settings_for(server_.base_url()));
  ASSERT_TRUE(wait_for_jobs());
  // Searched within the returned strip, so the label belongs to the second load and not to the
  // first one.
  EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("advertisement_label"))->text(), QString());
}

}  // namespace
}  // namespace reelnest::gui::test
