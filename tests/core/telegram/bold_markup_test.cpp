#include "core/telegram/bold_markup.h"

#include <gtest/gtest.h>

#include "core/base/utf8_text.h"
#include "support/bot_api_text_rules.h"

namespace reelnest::telegram {
namespace {

TEST(BoldMarkup, AsterisksBecomeBoldEntitiesOverThePlainText) {
  const struct {
    const char* marked;
    const char* shown;
  } cases[] = {
      {"فیلم *تلقین* (۲۰۱۰)", "فیلم <b>تلقین</b> (۲۰۱۰)"},
      // Sent as it is: entities need no escaping of HTML's special characters.
      {"سریال *Tom & Jerry <Kids>* (۳ فصل)", "سریال <b>Tom & Jerry <Kids></b> (۳ فصل)"},
      {"فیلم *M*A*S*H*", "فیلم <b>M*A*S*H</b>"},
      {"*a* و *b*", "<b>a</b> و <b>b</b>"},
      {"🎬 *تلقین*🍿", "🎬 <b>تلقین</b>🍿"},
      {"(*Se7en*)", "(<b>Se7en</b>)"},
      // No span: after a Latin digit, before a space, across a line, empty, unclosed.
      {"2*3=6 و 4 * 5", "2*3=6 و 4 * 5"},
      {"فیلم *نیمه\nتمام*", "فیلم *نیمه\nتمام*"},
      {"** *", "** *"},
      {"*", "*"},
      {"", ""},
      {"فیلم *تلقین", "فیلم *تلقین"},
      // Not UTF-8: the lone lead byte would join the span's first letter once the asterisk
      // went, and no offset could be trusted.
      {"\xD8*\xD8\xA8*", "\xD8*\xD8\xA8*"},
  };
  for (const auto& c : cases) {
    const FormattedText formatted = formatted_text_of(c.marked);
    if (base::is_valid_utf8(c.marked)) {
      EXPECT_EQ(test::text_refusal(formatted.text, formatted.entities, 4096, false).value_or(""),
                std::string(c.marked).empty() ? "Bad Request: message text is empty" : "")
          << c.marked;
    }
    EXPECT_EQ(test::shown_text(formatted.text, formatted.entities), c.shown) << c.marked;
  }
}

TEST(BoldMarkup, OffsetsAndLengthsCountUtf16CodeUnits) {
  // The clapper board lies beyond the Basic Multilingual Plane: two units.
  const FormattedText formatted = formatted_text_of("🎬 فیلم *تلقین* و *🍿*");
  EXPECT_EQ(formatted.text, "🎬 فیلم تلقین و 🍿");
  EXPECT_EQ(formatted.entities, store::Json::parse(R"([
      {"type": "bold", "offset": 8, "length": 5},
      {"type": "bold", "offset": 16, "length": 2}])"));
}

}  // namespace
}  // namespace reelnest::telegram
