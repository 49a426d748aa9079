#include "core/base/name_fitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/batch/title_folder_name.h"
#include "core/store/json_text.h"

namespace reelnest::batch {
namespace {

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

TEST(CutAtCharacter, NeverSplitsACharacterOrItsJoinersAndMarks) {
  const std::tuple<std::string_view, std::size_t, std::string_view> cases[] = {
      {"abc", 2, "ab"},
      {"abc", 9, "abc"},
      {"سلام", 3, "س"},  // a two-byte letter does not fit half
      {"سلام", 4, "سل"},
      {"علمی\u200cتخیلی", 8, "علم"},  // ی keeps the ZWNJ after it
      {"علمی\u200cتخیلی", 11, "علمی\u200c"},
      {"e\u0301x", 2, ""},  // e keeps its combining acute accent
      {"ae\u0301x", 3, "a"},
      {"ae\u0301x", 4, "ae\u0301"},
      {"ناشناختهٔ شمال", 16, "ناشناخت"},  // ه keeps the hamza above it
      {"⭐\uFE0F8", 4, ""},               // the star keeps its variation selector
      {"a\xF0\x9F\x8E\xAC", 4, "a"},     // a four-byte character does not fit in three
      {"\xFF\xFE", 1, "\xFF"},           // ill-formed bytes count one by one
  };
  for (const auto& [text, bytes, cut] : cases) {
    EXPECT_EQ(base::cut_at_character(text, bytes), cut) << text << " at " << bytes;
  }
}

TEST(NameRoom, Utf16UnitsAndThePathLeftBesideAFolder) {
  EXPECT_EQ(base::utf16_length("abc"), 3u);
  EXPECT_EQ(base::utf16_length("سلام"), 4u);
  EXPECT_EQ(base::utf16_length("\xF0\x9F\x8E\xAC"), 2u);  // outside the BMP: a surrogate pair
  EXPECT_EQ(base::room_inside("/films", std::nullopt), base::NameRoom{});
  // The folder + "/" take 7 of 259 ("C:\\films" + "\\" 9 on Windows, whose absolute paths
  // start with a drive); the contents kept aside take 20 more.
#ifdef _WIN32
  EXPECT_EQ(base::room_inside("C:\\films", 259, 20), (base::NameRoom{base::MAX_NAME_BYTES, 230}));
#else
  EXPECT_EQ(base::room_inside("/films", 259, 20), (base::NameRoom{base::MAX_NAME_BYTES, 232}));
#endif
  EXPECT_EQ(base::room_inside("/films", 100000), base::NameRoom{});
  EXPECT_EQ(base::room_inside("/" + repeated("x", 300), 259).utf16, 0u);
}

TEST(FitName, KeepsAFittingNameAndShortensBothPartsInProportion) {
  const base::NameComposer compose = [](const std::vector<std::string>& parts) {
    return parts[0] + " - " + parts[1] + " (2024)";
  };
  // Exactly at the room: unchanged.
  const std::string en(100, 'e');
  const std::string fa = repeated("ف", 70);  // 140 bytes
  const std::string whole = compose({en, fa});
  ASSERT_EQ(whole.size(), 250u);
  EXPECT_EQ(base::fit_name({en, fa}, compose, {250, 255}), whole);

  // One byte less: both titles are cut, in proportion to their characters, ending with "…".
  const std::string fitted = *base::fit_name({en, fa}, compose, {249, 255});
  EXPECT_LE(fitted.size(), 249u);
  EXPECT_GE(fitted.size(), 245u);  // nothing more is given up than needed
  const std::size_t dash = fitted.find(" - ");
  const std::string short_en = fitted.substr(0, dash);
  EXPECT_TRUE(short_en.ends_with("…"));
  EXPECT_TRUE(fitted.ends_with("… (2024)"));
  EXPECT_EQ(base::fit_name({en, fa}, compose, {249, 255}), fitted);  // the same name every time

  // A tight room: each title still keeps 20 characters, the shorter one whole.
  const std::string small =
      *base::fit_name({"Short English", repeated("ف", 200)}, compose, {70, 255});
  EXPECT_TRUE(small.starts_with("Short English - " + repeated("ف", 20)));
  EXPECT_LE(small.size(), 70u);

  // The text around the parts must fit whole, or nothing fits.
  EXPECT_EQ(base::fit_name({en, fa}, compose, {15, 255}), std::nullopt);
}

TEST(FitName, TheUtf16RoomBindsPersianNamesOnWindowsPaths) {
  const base::NameComposer compose = [](const std::vector<std::string>& p) {
    return p[0] + ".url";
  };
  const std::string title = repeated("ف", 100);
  const std::string fitted = *base::fit_name({title}, compose, {255, 50});
  EXPECT_LE(base::utf16_length(fitted), 50u);
  EXPECT_EQ(base::utf16_length(fitted), 50u);
  EXPECT_EQ(fitted, repeated("ف", 45) + "….url");
}

TEST(FitFileName, ShortensBeforeTheExtension) {
  const std::string long_name = repeated("فیلم ", 60) + ".mkv";  // 304 bytes
  const std::string fitted = base::fit_file_name(long_name, {});
  EXPECT_LE(fitted.size(), base::MAX_NAME_BYTES);
  EXPECT_TRUE(fitted.ends_with("….mkv")) << fitted;
  EXPECT_EQ(base::fit_file_name("movie.mkv", {}), "movie.mkv");
  // A long "extension" is no extension: the name is cut as one part.
  const std::string no_extension = "a." + std::string(300, 'b');
  EXPECT_EQ(base::fit_file_name(no_extension, {}).size(), base::MAX_NAME_BYTES);
}

store::Json title_record(const std::string& en, const std::string& fa) {
  store::Json record = store::parse_json(
      R"({"genres": ["اکشن", "علمی‌تخیلی", "ماجراجویی", "هیجان‌انگیز"],
          "release_year": "1999", "rating": 8.2})");
  record["title_en"] = en;
  record["title_fa"] = fa;
  return record;
}

TEST(TitleFolderName, ALongTitleFitsWithItsFactsWhole) {
  const std::string en = "The Extraordinary and Perilous Voyage of a Midnight Lanterns";
  const std::string fa =
      "سفر خارق‌العاده و پرمخاطرهٔ فانوس نیمه‌شب "
      "به سرزمین‌های دوردست و ناشناختهٔ شمالی";
  ASSERT_EQ(characters(en), 60u);
  ASSERT_EQ(characters(fa), 80u);
  const std::string facts =
      " (1999) ⭐8.2 - [اکشن, علمی‌تخیلی, ماجراجویی, "
      "هیجان‌انگیز] "
      "- "
      "دوبله";
  const std::string name = title_folder_name(title_record(en, fa), "dub");
  EXPECT_LE(name.size(), base::MAX_NAME_BYTES - UNIQUE_SUFFIX_ROOM);
  EXPECT_TRUE(name.ends_with(facts)) << name;
  const std::size_t dash = name.find(" - ");
  const std::string short_en = name.substr(0, dash);
  const std::string short_fa = name.substr(dash + 3, name.size() - facts.size() - dash - 3);
  EXPECT_TRUE(short_en.ends_with("…"));
  EXPECT_TRUE(short_fa.ends_with("…"));
  EXPECT_TRUE(en.starts_with(short_en.substr(0, short_en.size() - 3)));
  EXPECT_TRUE(fa.starts_with(short_fa.substr(0, short_fa.size() - 3)));
  EXPECT_GE(characters(short_en), 21u);
  EXPECT_GE(characters(short_fa), 21u);
  // In proportion: the Persian title, a third longer, keeps more characters.
  EXPECT_GT(characters(short_fa), characters(short_en));

  // A name exactly at the limit is kept; one byte over is shortened.
  const std::size_t limit = base::MAX_NAME_BYTES - UNIQUE_SUFFIX_ROOM;
  const std::size_t rest = title_folder_name(title_record("", ""), "dub").size();
  const std::string at_limit(limit - rest, 'x');
  EXPECT_EQ(title_folder_name(title_record(at_limit, ""), "dub"), at_limit + " - " + facts);
  const std::string over = title_folder_name(title_record(at_limit + "y", ""), "dub");
  EXPECT_LE(over.size(), limit);
  EXPECT_TRUE(over.starts_with(std::string(20, 'x')));
  EXPECT_NE(over.find("… - "), std::string::npos);
}

TEST(SeasonFolderName, ALongTitleIsShortenedAndTheSeasonKept) {
  const std::string en = repeated("Voyage ", 50);
  const std::string name = season_folder_name(en, "sub", 12);
  EXPECT_LE(name.size(), base::MAX_NAME_BYTES);
  EXPECT_TRUE(name.ends_with("… Sub S12")) << name;
  const std::string in_room = season_folder_name(en, "sub", 3, {255, 40});
  EXPECT_EQ(in_room, repeated("Voyage ", 4) + "Voy… Sub S03");
}

}  // namespace
}  // namespace reelnest::batch
