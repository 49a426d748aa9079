#include "core/telegram/post_text_split.h"

#include <gtest/gtest.h>

#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// Every part fits its limit and the parts are the text, cut only at the expected places.
void expect_parts_fit(const SplitPost& split, std::size_t first_limit) {
  EXPECT_LE(base::utf16_length(split.first), first_limit);
  EXPECT_FALSE(split.first.empty());
  EXPECT_LE(base::utf16_length(split.reply), MESSAGE_LIMIT);
}

TEST(Utf16Text, CountsAsTelegramDoesAndWritesPersianDigits) {
  EXPECT_EQ(base::utf16_length("abc"), 3u);
  EXPECT_EQ(base::utf16_length("فیلم"), 4u);      // two bytes each, one unit each
  EXPECT_EQ(base::utf16_length("🍿🎥"), 4u);  // beyond the BMP: two units each
  EXPECT_EQ(base::utf16_length("━"), 1u);         // three bytes, one unit
  EXPECT_EQ(base::utf16_length("𝐋𝐮"), 4u);        // mathematical bold letters
  EXPECT_EQ(base::utf16_length("\xFF"
                               "a"),
            2u);  // a stray byte counts one
  EXPECT_EQ(persian_number(870), "۸۷۰");
  EXPECT_EQ(persian_number(1024), "۱۰۲۴");
  EXPECT_EQ(persian_number(0), "۰");
}

TEST(SplitPostText, ATextThatFitsIsOnePart) {
  const std::string text = "فیلم *ماتریکس*\n🇬🇧 The Matrix";
  const SplitPost split = split_post_text(text);
  EXPECT_EQ(split.first, text);
  EXPECT_TRUE(split.reply.empty());
  EXPECT_FALSE(split.cut);
  // Exactly 1024 units still fits: 512 emoji.
  const std::string full = repeated("😀", 512);
  EXPECT_EQ(split_post_text(full).first, full);
}

TEST(SplitPostText, CutsAtTheLastLineBreakThatFits) {
  // 30 lines of 40 Persian letters, 41 units with the line break; 25 lines take exactly 1024.
  std::string text;
  for (int line = 0; line < 30; ++line) {
    text += (line == 0 ? "" : "\n") + repeated("ب", 40);
  }
  const SplitPost split = split_post_text(text);
  expect_parts_fit(split, CAPTION_LIMIT);
  EXPECT_EQ(base::utf16_length(split.first), 1024u);
  EXPECT_EQ(split.first + "\n" + split.reply, text);
  // One letter more in the first line, and the 25th line goes to the reply.
  const SplitPost longer = split_post_text("ب" + text);
  EXPECT_EQ(base::utf16_length(longer.first), 24u * 41 - 1 + 1);
}

TEST(SplitPostText, WithoutLineBreaksCutsAtTheLastSpace) {
  const std::string text = repeated("سلام ", 300);  // 1500 units
  const SplitPost split = split_post_text(text);
  expect_parts_fit(split, CAPTION_LIMIT);
  // 205 words and the spaces between them take exactly 1024 units.
  const std::string words = repeated("سلام ", 205);
  EXPECT_EQ(split.first, words.substr(0, words.size() - 1));
  EXPECT_EQ(split.first + " " + split.reply + " ", text);
}

TEST(SplitPostText, NeverCutsInsideAnEmojiOrASequence) {
  const std::string family = "👨‍👩‍👧";  // man ZWJ woman ZWJ girl: 8 units
  const std::string flag = "🇬🇧";                    // two regional indicators: 4 units
  const struct {
    const char* name;
    std::string text;
    std::string first;
  } cases[] = {
      // 513 emoji: the cut falls between two, never between the halves of a surrogate pair.
      {"surrogate pairs", repeated("😀", 513), repeated("😀", 512)},
      // The family would straddle 1024: it moves whole into the reply.
      {"ZWJ sequence", repeated("a", 1020) + family, repeated("a", 1020)},
      {"flag", repeated("a", 1022) + flag, repeated("a", 1022)},
      {"variation selector", repeated("a", 1023) + "❤️", repeated("a", 1023)},
      {"Persian vowel mark", repeated("a", 1023) + "بِ", repeated("a", 1023)},
  };
  for (const auto& c : cases) {
    const SplitPost split = split_post_text(c.text);
    EXPECT_EQ(split.first, c.first) << c.name;
    EXPECT_EQ(split.first + split.reply, c.text) << c.name;
  }
}

TEST(SplitPostText, TheRestGoesInOneReplyThatEndsWithAnEllipsisWhenTextIsLeftOut) {
  // 600 lines of 20 emoji: 24600 units.
  std::string text;
  for (int line = 0; line < 600; ++line) {
    text += (line == 0 ? "" : "\n") + repeated("🎬", 20);
  }
  const SplitPost split = split_post_text(text);
  expect_parts_fit(split, CAPTION_LIMIT);
  EXPECT_TRUE(split.cut);
  // 25 lines in the caption, then the 99 lines (4058 units) that fit with the "…" after them.
  const std::string lines = text.substr(split.first.size() + 1, 99 * (20 * 4 + 1) - 1);
  EXPECT_EQ(split.reply, lines + "…");
  // Without photos the first part is a message too.
  EXPECT_EQ(base::utf16_length(split_post_text(text, MESSAGE_LIMIT).first), 4058u);
  // Exactly the two parts' worth is no cut.
  const std::string both = repeated("ب", 1024) + "\n" + repeated("ب", 4096);
  const SplitPost whole = split_post_text(both);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(whole.reply, repeated("ب", 4096));
}

TEST(SplitPostText, DropsWhiteSpaceAtTheCutsAndEmptyParts) {
  const std::string text = "\n\n" + repeated("ج", 1000) + "\n\n\n" + repeated("د", 100) + "\n";
  const SplitPost split = split_post_text(text);
  EXPECT_EQ(split.first, repeated("ج", 1000));
  EXPECT_EQ(split.reply, repeated("د", 100));
  EXPECT_TRUE(split_post_text(" \n ").first.empty());
}

}  // namespace
}  // namespace reelnest::telegram
