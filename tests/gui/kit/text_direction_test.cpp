#include "gui/kit/text_direction.h"

#include <QPlainTextEdit>

#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

TEST(IsolateLatinRuns, PathsLinksAndCodesStandInIsolatesInsidePersianText) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"مسیر ذخیره: /root/Downloads", "مسیر ذخیره: \u2066/root/Downloads\u2069"},
      {"در حال پردازش لینک: https://www.imdb.com/title/tt0111161/",
       "در حال پردازش لینک: \u2066https://www.imdb.com/title/tt0111161/\u2069"},
      // Brackets and the closing colon belong to the sentence, the dots to the link.
      {"لینک کانال (https://t.me/...):", "لینک کانال (\u2066https://t.me/...\u2069):"},
      {"کد tt0111161.", "کد \u2066tt0111161\u2069."},
      // Several Latin words are one run; a Persian path reads as a path.
      {"فیلم The Dark Knight ساخته شد", "فیلم \u2066The Dark Knight\u2069 ساخته شد"},
      {"پوشه D:\\فیلمها\\ماتریکس پیدا نشد", "پوشه \u2066D:\\فیلمها\\ماتریکس\u2069 پیدا نشد"},
      // A run ends at a line break.
      {"خطا:\nhttps://a.example/b c", "خطا:\n\u2066https://a.example/b c\u2069"},
      // Nothing Persian, nothing to place; a run in isolates already stays as it is.
      {"https://a.example/b", "https://a.example/b"},
      {"\u2066۷ / ۱۰۲۴\u2069 نویسه", "\u2066۷ / ۱۰۲۴\u2069 نویسه"},
      {"فقط فارسی", "فقط فارسی"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isolate_latin_runs(q(c.text)), q(c.shown)) << c.text;
  }
}

using LogIsolatesTest = WindowTest;

TEST_F(LogIsolatesTest, ThePaneIsolatesALinkAndKeepsTheWords) {
  window().log_message(
      std::string_view("در حال پردازش لینک: https://www.imdb.com/title/tt0111161/"));
  EXPECT_TRUE(
      find<QPlainTextEdit>("text_log")
          .toPlainText()
          .endsWith(q("در حال پردازش لینک: \u2066https://www.imdb.com/title/tt0111161/\u2069")));
  EXPECT_EQ(log_lines(),
            QStringList{q("[15:09:26] در حال پردازش لینک: https://www.imdb.com/title/tt0111161/")});
}

}  // namespace
}  // namespace reelnest::gui::test
