/*
 * Checks three small text rules, mostly with tables of input and expected output: finding an IMDb
 * code in pasted text, making a name Windows accepts, and choosing the label for a dubbed or
 * subtitled title. The functions are called directly, without a fixture, and a failing table row
 * prints its input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/file_name.h"
#include "core/batch/dubsub_label.h"
#include "core/batch/imdb_code.h"

namespace reelnest::batch {
namespace {

TEST(ImdbCode, TheFirstTtFollowedByDigitsWins) {
  // A "tt" with no digit right after it is passed over, like the one inside "https" or in "tt_ov".
  // The code ends at the first character that is not an ASCII digit, so "tt42x" gives "tt42".
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"https://reelnest.example/title/tt0111161/?ref_=tt_ov", "tt0111161"},
      {"tt1375666", "tt1375666"},
      {"  see https://reelnest.example/title/tt1375666 and tt0468569", "tt1375666"},
      {"https://reelnest.example/find?q=tt_ov&ref=tt42x", "tt42"},
      {"xtt12", "tt12"},
      {"ttt007", "tt007"},
      {"tt", std::nullopt},
      {"TT0111161", std::nullopt},
      {"https://reelnest.example/title/tt_ov/", std::nullopt},
      {"https://reelnest.example/name/nm0000138/", std::nullopt},
      {"", std::nullopt},
      {"tt۱۲۳", std::nullopt},
  };
  for (const auto& [url, code] : cases) {
    EXPECT_EQ(extract_imdb_id_from_url(url), code) << url;
  }
}

TEST(SanitizeFilename, NamesWindowsCreatesAsGiven) {
  // Trimming works on the end alone and after the replacements: the three control characters
  // behind "break" leave no spaces. "prn." loses its dot and still gets the underscore.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Mission: Impossible?", "Mission Impossible"},
      {"<>:\"/\\|?*", ""},
      {"AC/DC \\ Live | \"2024\" <*>", "ACDC  Live  2024"},
      {"../../etc", "....etc"},
      {" trailing dots... ", " trailing dots"},
      {"name. . .", "name"},
      {"...", ""},
      // Control characters, which Windows refuses in names, become spaces.
      {"tab\there", "tab here"},
      {"line\nbreak\r\x01\x1f", "line break"},
      {"\x7f kept", "\x7f kept"},
      {"علمی‌تخیلی ⭐8.4", "علمی‌تخیلی ⭐8.4"},
      // Device names Windows reserves, in any case and before the first dot.
      {"CON", "CON_"},
      {"nul.tar.gz", "nul_.tar.gz"},
      {"Com1.jpg", "Com1_.jpg"},
      {"LPT9", "LPT9_"},
      {"AUX .txt", "AUX_ .txt"},
      {"prn.", "prn_"},
      {"CONSOLE.jpg", "CONSOLE.jpg"},
      {"COM0", "COM0"},
      {"LPT10.txt", "LPT10.txt"},
      {"x.NUL", "x.NUL"},
      {"NUL_.jpg", "NUL_.jpg"},
      {"COM¹.txt", "COM¹_.txt"},
      {"lpt³", "lpt³_"},
      {"conin$", "conin$_"},
      {"CONOUT$.log", "CONOUT$_.log"},
      {"COM⁴", "COM⁴"},
  };
  for (const auto& [name, clean] : cases) {
    EXPECT_EQ(base::sanitize_filename(name), clean) << name;
  }
}

TEST(SanitizeFilename, RemovesNulSoTheNameIsNotCutShort) {
  // The explicit length keeps the NUL and the two characters after it; without it the string would
  // end at the dots.
  EXPECT_EQ(base::sanitize_filename(std::string("..\0/x", 5)), "..x");
}

TEST(DubSubLabels, PersianLabelIgnoresCaseSeasonLabelDoesNot) {
  const std::pair<std::optional<std::string_view>, std::string_view> human[] = {
      {"dub", "دوبله"}, {"DUB", "دوبله"},      {"Dub", "دوبله"},          {"sub", "زیرنویس"},
      {"", "زیرنویس"},  {"dubbed", "زیرنویس"}, {std::nullopt, "زیرنویس"},
  };
  for (const auto& [value, label] : human) {
    EXPECT_EQ(get_dubsub_human(value), label) << value.value_or("(absent)");
  }
  EXPECT_EQ(season_dubsub_label("dub"), "Dub");
  EXPECT_EQ(season_dubsub_label("sub"), "Sub");
  // An unknown value gives an empty season label, while the Persian one falls back to the subtitle
  // label.
  EXPECT_EQ(season_dubsub_label("DUB"), "");
  EXPECT_EQ(season_dubsub_label(""), "");
}

}  // namespace
}  // namespace reelnest::batch
