/*
 * Checks text helpers on input where plain ASCII handling falls short: Unicode white space,
 * invisible marks around pasted links, and the decimal point under a foreign locale. The first two
 * tests run through fixed inputs and expected results. The last one changes process-wide state, so
 * it has to put back the locale and LOCPATH on the way out.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "core/base/number_text.h"
#include "core/base/unicode_space.h"
#include "support/environment_variable.h"
#include "support/temp_dir.h"

namespace reelnest::base {
namespace {

TEST(UnicodeSpace, StripAndSplitTakeEveryKindOfWhiteSpace) {
  const struct {
    std::string_view text;
    std::string_view stripped;
    std::vector<std::string_view> words;
  } cases[] = {
      {"  a b  ", "a b", {"a", "b"}},
      {"\u00A0tt0133093\u00A0", "tt0133093", {"tt0133093"}},
      {"\u2003one\u3000two\u2028three\u2029", "one\u3000two\u2028three", {"one", "two", "three"}},
      {"\x1c\x1f\u0085x\u202F\u205F\u1680\u2000\u200A", "x", {"x"}},
      // ZWNJ is a letter joiner, not white space: it stays inside and at the ends
      {" علمی\u200Cتخیلی\u200C ", "علمی\u200Cتخیلی\u200C", {"علمی\u200Cتخیلی\u200C"}},
      {"\u200Ba\u200B", "\u200Ba\u200B", {"\u200Ba\u200B"}},
      {"", "", {}},
      {" \t\n ", "", {}},
      // bytes that form no character are kept, never taken for white space
      {"\xC2 a \xA0", "\xC2 a \xA0", {"\xC2", "a", "\xA0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(strip_unicode_space(c.text), c.stripped);
    EXPECT_EQ(split_at_unicode_space(c.text), c.words);
  }
}

TEST(UnicodeSpace, APastedLinkLosesTheInvisibleMarksAroundIt) {
  const std::string_view link = "https://www.imdb.com/title/tt0133093/";
  for (const std::string prefix : {"", "\u200F", "\uFEFF ", "\u200E\u00A0"}) {
    // Marks and spaces come in mixed order, so the 4 x 4 = 16 pairs pass only if both kinds are
    // peeled off together. strip_unicode_space alone would stop at U+200B, as the table above
    // shows.
    for (const std::string suffix : {"", "\u200B", " \u200E", "\u00A0\u200F\n"}) {
      EXPECT_EQ(strip_pasted_link(prefix + std::string(link) + suffix), link)
          << prefix << link << suffix;
    }
  }
  EXPECT_EQ(strip_pasted_link("a\u200Bb"), "a\u200Bb") << "inner marks are the link's own";
}

// A German locale, compiled for this test, writes "21,8"; the program's numbers never do.
TEST(NumberText, NumbersKeepTheirPointUnderAnyLocale) {
  test::TempDir dir;
  const std::string locales = dir.path().string();
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    GTEST_SKIP() << "no German locale can be compiled here";
  }
  // glibc searches LOCPATH when a locale is loaded, so the variable has to be set before setlocale
  // is called.
  test::set_environment_variable("LOCPATH", locales);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    // A failed setlocale leaves the old locale in force, so the variable is all there is to undo.
    test::unset_environment_variable("LOCPATH");
    GTEST_SKIP() << "the German locale does not load";
  }
  char c_text[32];
  std::snprintf(c_text, sizeof c_text, "%.1f", 21.8);
  const std::string localised = c_text;
  const std::string ours = fixed_point_text(21.8, 1);
  // Both results are copied by now, so the state is put back before the checks and a failing check
  // cannot leave later tests under the German locale.
  std::setlocale(LC_ALL, "C");
  test::unset_environment_variable("LOCPATH");

  EXPECT_EQ(localised, "21,8") << "the locale does not change printf; the test shows nothing";
  EXPECT_EQ(ours, "21.8");
  EXPECT_EQ(fixed_point_text(100.0, 1), "100.0");
  EXPECT_EQ(fixed_point_text(0.04, 1), "0.0");
}

}  // namespace
}  // namespace reelnest::base
