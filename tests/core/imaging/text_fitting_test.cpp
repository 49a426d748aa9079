#include "core/imaging/text_fitting.h"

#include <gtest/gtest.h>

#include "support/imaging_test_support.h"
#include "support/temp_dir.h"

namespace reelnest::imaging {
namespace {

constexpr std::string_view LIST_BREAKS[] = {", ", "، "};

// Items whose neighbours would read as one name if the ", " between them were lost.
const std::vector<std::string> COMPANIES = {
    "Warner Bros. Pictures",      "Village Roadshow Pictures",
    "Amblin Entertainment",       "Animation",
    "Year of the Rat Pictures",   "Legendary Entertainment",
    "Metro-Goldwyn-Mayer Studios"};

std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    text += (text.empty() ? "" : ", ") + item;
  }
  return text;
}

std::string without_ellipsis(std::string line) {
  if (line.ends_with(ELLIPSIS)) {
    line.resize(line.size() - ELLIPSIS.size());
  }
  return line;
}

class TextFitting : public ::testing::Test {
 protected:
  TextFitting() : assets_(test_support::test_assets(dir_.path())), fonts_(assets_) {}

  test::TempDir dir_;
  PosterAssets assets_;
  FontSizes fonts_;
};

// Shortened at any width, on one line or two, every line is a piece of the list as written:
// no two items run together where a line broke between them.
TEST_F(TextFitting, AShortenedListKeepsTheSeparatorsBetweenItsItems) {
  const std::string text = listed(COMPANIES);
  const double full = fonts_.at(26).measure(text);
  for (const int max_lines : {1, 2}) {
    for (double share = 0.15; share < 0.45; share += 0.02) {
      const FitRule rule{36, 26, full * share, max_lines, LIST_BREAKS, true, 0, false};
      const FittedText fitted = fit_text(fonts_, text, rule);
      SCOPED_TRACE(std::to_string(max_lines) + " lines at " + std::to_string(rule.width));
      ASSERT_TRUE(fitted.cut);
      ASSERT_EQ(fitted.lines.size(), static_cast<std::size_t>(max_lines));
      for (const std::string& line : fitted.lines) {
        EXPECT_NE(text.find(without_ellipsis(line)), std::string::npos) << line;
      }
    }
  }
}

// What a wrap drops at its breaks is kept beside the lines, so that they can be joined again.
TEST_F(TextFitting, WrappedLinesAndTheirGapsAreTheTextAgain) {
  const std::string text = listed(COMPANIES) + " and a word too wide: " + std::string(80, 'W');
  const double full = fonts_.at(26).measure(text);
  for (const double share : {0.1, 0.2, 0.3}) {
    const WrappedLines wrapped =
        wrap_with_gaps(fonts_.at(26), text, full * share, LIST_BREAKS, false);
    ASSERT_EQ(wrapped.gaps.size(), wrapped.lines.size());
    ASSERT_GT(wrapped.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
      joined += wrapped.gaps[i] + wrapped.lines[i];
    }
    EXPECT_EQ(joined, text) << share;
  }
}

}  // namespace
}  // namespace reelnest::imaging
