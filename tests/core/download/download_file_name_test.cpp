/*
 * Checks how a download gets its file name: from the link's last path segment if that holds a dot,
 * else from the answer's Content-Disposition header, else from the clock. Whatever the source, the
 * name is cleaned for Windows and shortened to 255 bytes. TestApp supplies the context with its
 * fixed clock, so the time-stamped fallback can be compared as exact text.
 */
#include "core/download/download_file_name.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::download {
namespace {

// The test clock stands at 2026-03-14 15:09:26 local time.
constexpr std::string_view TIME_STAMPED = "download_20260314_150926";

struct NameCase {
  std::string url;
  std::string expected;
};

TEST(GuessFilename, TakesTheLinksLastSegmentWhenItHoldsADot) {
  test::TestApp app;
  // The query, the fragment and ";" parameters are cut away before percent codes are decoded, and
  // the path is split first as well: "a%2Fb.zip" stays one segment, and its decoded slash is then
  // removed. A plus sign is kept, "%zz" is no valid code and stays as text, and bytes that are not
  // UTF-8 become U+FFFD. "%3F%3A%2E" does hold a dot once decoded, but nothing is left after
  // cleaning, so the clock supplies the name.
  const std::vector<NameCase> cases = {
      {"https://reelnest.example/files/movie.part1.rar?id=7", "movie.part1.rar"},
      {"https://reelnest.example/files/movie.mkv#part.zip", "movie.mkv"},
      {"https://reelnest.example/a%3Ab%3F.zip", "ab.zip"},
      {"https://reelnest.example/dl/file.zip;v=2", "file.zip"},
      {"https://reelnest.example/dir;x=1/file.zip", "file.zip"},
      {"https://reelnest.example/a%2Fb.zip", "ab.zip"},
      {"https://reelnest.example/%D9%81%DB%8C%D9%84%D9%85.mp4", "فیلم.mp4"},
      {"https://reelnest.example/my+film%20one.mkv", "my+film one.mkv"},
      {"https://reelnest.example/%FF%D9.zip", "\xEF\xBF\xBD\xEF\xBF\xBD.zip"},
      {"https://reelnest.example/100%25%zz.zip", "100%%zz.zip"},
      {"https://reelnest.example/folder\\inner.iso", "inner.iso"},
      {"reelnest.example/files/readme.txt", "readme.txt"},
      {"https://reelnest.example/get/777", std::string(TIME_STAMPED)},
      {"https://reelnest.example/files/", std::string(TIME_STAMPED)},
      {"https://reelnest.example", std::string(TIME_STAMPED)},
      {"https://reelnest.example/file.zip.d/", std::string(TIME_STAMPED)},
      {"https://reelnest.example/get/777?name=a.zip", std::string(TIME_STAMPED)},
      {"https://reelnest.example/%3F%3A%2E", std::string(TIME_STAMPED)},
      {"https://reelnest.example/..", std::string(TIME_STAMPED)},
      {"", std::string(TIME_STAMPED)},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(_guess_filename_from_url(app.context(), url), expected) << url;
  }
}

TEST(GuessFilename, NamesWindowsCannotHoldAreMadeSafe) {
  test::TestApp app;
  EXPECT_EQ(_guess_filename_from_url(app.context(), "https://reelnest.example/CON.zip"),
            "CON_.zip");
  EXPECT_EQ(_guess_filename_from_url(app.context(), "https://reelnest.example/movie.mkv.%20."),
            "movie.mkv");
  // 150 Persian letters, 300 bytes: shortened before the extension, to what a file system holds.
  std::string letters;
  for (int i = 0; i < 150; ++i) {
    letters += "%D9%81";
  }
  const std::string name =
      _guess_filename_from_url(app.context(), "https://reelnest.example/" + letters + ".mkv");
  EXPECT_LE(name.size(), 255u);
  // The lower bound makes sure that the name is not cut much shorter than needed. An ellipsis
  // takes 3 bytes and ".mkv" 4, which leaves 248 bytes, or 124 letters of two bytes each.
  EXPECT_GE(name.size(), 250u);
  EXPECT_TRUE(name.starts_with("فففف"));
  EXPECT_TRUE(name.ends_with("ف….mkv")) << name;
}

struct HeaderCase {
  std::string url;
  std::string disposition;
  std::string expected;
};

TEST(GuessFilename, ReadsContentDispositionOnlyWhenTheLinkNamesNoFile) {
  test::TestApp app;
  const std::string no_name = "https://reelnest.example/get/777";
  // The extended form filename* wins over filename even when it comes second, and only its value
  // is percent-decoded, so a quoted "%41.mkv" stays as it is. An empty filename is passed over and
  // the next one is tried. The single byte 0xE9 is not valid UTF-8 and becomes U+FFFD. In the last
  // row the link already names a file, so the header is ignored.
  const std::vector<HeaderCase> cases = {
      {no_name, R"(attachment; filename="My Film.mkv")", "My Film.mkv"},
      {no_name, "attachment; filename=plain.bin; size=3", "plain.bin"},
      {no_name, "attachment; filename*=UTF-8''%D9%81%DB%8C%D9%84%D9%85.mp4", "فیلم.mp4"},
      {no_name, R"(attachment; filename="fallback.mp4"; filename*=UTF-8''first%20choice.mp4)",
       "first choice.mp4"},
      {no_name, R"(attachment; filename="a:b?.mkv")", "ab.mkv"},
      {no_name, R"(attachment; filename="%41.mkv")", "%41.mkv"},
      {no_name, "attachment; filename=\"caf\xe9.zip\"", "caf\xEF\xBF\xBD.zip"},
      {no_name, R"(attachment; filename=""; filename=second.zip)", "second.zip"},
      // The extended form is matched case-sensitively: a lower-case character set is not read.
      {no_name, "attachment; filename*=utf-8''x.mp4", std::string(TIME_STAMPED)},
      {no_name, R"(attachment; filename="")", std::string(TIME_STAMPED)},
      {no_name, "inline", std::string(TIME_STAMPED)},
      {no_name, "", std::string(TIME_STAMPED)},
      {"https://reelnest.example/files/movie.mkv", R"(attachment; filename="other.mkv")",
       "movie.mkv"},
  };
  for (const auto& [url, disposition, expected] : cases) {
    net::Response response;
    // The header name is in lower case here and capitalised in the next test, and both are found,
    // so the lookup ignores case.
    response.headers.add("content-disposition", disposition);
    EXPECT_EQ(_guess_filename_from_url(app.context(), url, &response), expected) << disposition;
  }
}

// libcurl passes on header lines of up to 100 KB; a name is shortened to what a file system
// keeps (255 bytes), at a character boundary, before its extension and with "…".
TEST(GuessFilename, AHeaderNameOfAHundredKilobytesIsCutToAFileName) {
  test::TestApp app;
  std::string persian;  // "ف", two bytes each
  std::string encoded;
  for (int i = 0; i < 50'000; ++i) {
    persian += "\xD9\x81";
    encoded += "%D9%81";
  }
  // The ellipsis takes 3 of the 255 bytes. With ".zip" 248 letters remain, as 248 + 3 + 4 = 255;
  // without an extension 252 bytes remain, which are 126 whole two-byte letters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"attachment; filename=\"" + std::string(100'000, 'a') + ".zip\"",
       std::string(248, 'a') + "….zip"},
      {"attachment; filename=" + persian, persian.substr(0, 252) + "…"},
      {"attachment; filename*=UTF-8''" + encoded, persian.substr(0, 252) + "…"},
  };
  for (const auto& [disposition, expected] : cases) {
    net::Response response;
    response.headers.add("Content-Disposition", disposition);
    EXPECT_EQ(_guess_filename_from_url(app.context(), "https://reelnest.example/get/7", &response),
              expected)
        << disposition.substr(0, 40);
  }
  // A name taken from the link is held to the same limit as one from a header.
  EXPECT_EQ(_guess_filename_from_url(app.context(),
                                     "https://reelnest.example/" + std::string(300, 'b') + ".mkv"),
            std::string(248, 'b') + "….mkv");
}

TEST(GuessFilename, AnAnswerWithoutTheHeaderGivesTheTimeStampedName) {
  test::TestApp app;
  // The clock is moved away from its default, which shows that the name follows the application's
  // clock, with each part padded by zeros. A response without the header gives the same kind of
  // name as no response at all.
  app.clock().set(test::local_time(2025, 1, 2, 3, 4, 5));
  const net::Response response;
  EXPECT_EQ(_guess_filename_from_url(app.context(), "https://reelnest.example/get/7", &response),
            "download_20250102_030405");
}

}  // namespace
}  // namespace reelnest::download
