/*
 * Checks the steps that turn a page's bytes into plain text: body_charset names the charset,
 * decode_to_utf8 converts the bytes, and html_text_content joins the text nodes of the markup. The
 * functions are called directly, without a server. The last test also bounds the time and memory
 * spent on very large markup.
 */
#include "core/advertisement/text_decoding.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/advertisement/html_text.h"
#include "support/peak_memory.h"

namespace reelnest::advertisement {
namespace {

TEST(TextDecoding, TheCharsetComesFromTheHeaderElseTheTextDefaultElseDetection) {
  const std::string persian_utf8 =
      "\xD8\xAA\xD8\xAE\xD9\x81\xDB\x8C\xD9\x81 \xD9\x88\xDB\x8C\xDA\x98\xD9\x87 "
      "\xD8\xA8\xD8\xB1\xD8\xA7\xDB\x8C \xD8\xA7\xD8\xB9\xD8\xB6\xD8\xA7\xDB\x8C "
      "\xDA\xA9\xD8\xA7\xD9\x86\xD8\xA7\xD9\x84";
  struct Case {
    std::optional<std::string> content_type;
    std::string body;
    std::string charset;
  };
  // The header's charset is returned as spelled there, without quotes or later parameters, and the
  // parameter's name may be in any case. A text type without a charset gives ISO-8859-1 even for a
  // UTF-8 body; only a missing or empty header leads to detection.
  const Case cases[] = {
      {"text/html; charset=UTF-8", "x", "UTF-8"},
      {"text/html;charset=\"windows-1256\"", "x", "windows-1256"},
      {"text/html; Charset=koi8-r; q=1", "x", "koi8-r"},
      {"text/html", persian_utf8, "ISO-8859-1"},
      {"TEXT/plain", "x", "ISO-8859-1"},
      {std::nullopt, persian_utf8, "UTF-8"},
      {"", persian_utf8, "UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(body_charset(c.content_type, c.body), c.charset) << c.content_type.value_or("(none)");
  }
}

TEST(TextDecoding, BytesAreReadInTheirCharsetAndBadBytesBecomeReplacements) {
  EXPECT_EQ(decode_to_utf8("caf\xE9", "ISO-8859-1"), "caf\xC3\xA9");
  // "سلام" in windows-1256
  EXPECT_EQ(decode_to_utf8("\xD3\xE1\xC7\xE3", "windows-1256"), "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape. FF never occurs in UTF-8, so it becomes one U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(decode_to_utf8("a\xFF"
                           "b",
                           "UTF-8"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(decode_to_utf8("a\xC3", "utf-8"), "a\xEF\xBF\xBD") << "a sequence cut off at the end";
  // An unknown charset name is no error: ASCII text comes through unchanged.
  EXPECT_EQ(decode_to_utf8("plain", "no-such-charset"), "plain");
  EXPECT_EQ(decode_to_utf8("", "UTF-8"), "");
  // glibc's converter writes U+110000 as F4 90 80 80, which is no UTF-8: one replacement for
  // each ill-formed part. (Windows' converter refuses the code point itself.)
#ifndef _WIN32
  EXPECT_EQ(decode_to_utf8(std::string("\0\x11\0\0\0\0\0A", 8), "UCS-4"),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
#endif
}

TEST(HtmlText, TextNodesInDocumentOrderWithoutScriptStyleOrComments) {
  // A line feed is put between text nodes, also inside a paragraph: "two ", "bold" and " end" are
  // three nodes and keep their own spaces.
  EXPECT_EQ(html_text_content("<p>one</p><p>two <b>bold</b> end</p>"), "one\ntwo \nbold\n end");
  EXPECT_EQ(html_text_content("<div>a</div>\n\n<div>b</div>"), "a\n\n\n\nb")
      << "the white-space node between the blocks stays";
  EXPECT_EQ(html_text_content("<script>x()</script><style>p{}</style><!-- c --><p>shown</p>"),
            "shown");
  EXPECT_EQ(html_text_content("<p>unclosed <i>tags"), "unclosed \ntags");
  // The no-break space at the end is kept as C2 A0, not trimmed.
  EXPECT_EQ(html_text_content("a &amp; b&nbsp;"), "a & b\xC2\xA0");
  EXPECT_EQ(html_text_content(""), "");
}

// Adds whole pieces, so the result may exceed `bytes` by less than one piece. An empty piece would
// loop forever.
std::string repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += piece;
  }
  return text;
}

// Unclosed elements and many attributes once took the parser minutes and gigabytes (time and
// memory grew with the square of the markup); such a page is now read as far as its first
// thousands of tags and words.
TEST(HtmlText, HostileMarkupIsReadOnlyAsFarAsItsWorkAllows) {
  std::string attributes = "<div";
  // Each attribute gets a name of its own, a0, a1 and so on, so none can be dropped as a
  // duplicate.
  for (int i = 0; attributes.size() < 256 * 1024; ++i) {
    attributes += " a" + std::to_string(i);
  }
  const std::string pages[] = {
      repeated("<div>", 256 * 1024),
      repeated("<ul><li>", 256 * 1024),
      repeated("<dl><dd>", 256 * 1024),
      repeated("<i><b>", 256 * 1024),
      attributes + ">",
  };
  // The peak only ever grows, so the difference below is what these pages added to the earlier
  // maximum; it must stay under 256 MiB.
  const long long memory_before = test::peak_memory_bytes();
  for (const std::string& page : pages) {
    const auto start = std::chrono::steady_clock::now();
    // The missing "tail" shows that reading stopped before the end of the page.
    EXPECT_EQ(html_text_content("<p>first words</p>" + page + "tail"), "first words")
        << page.substr(0, 16);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << page.substr(0, 16);
  }
  EXPECT_LT(test::peak_memory_bytes() - memory_before, 256LL << 20);
  // Text within the bound is all there.
  const std::string words = repeated("word ", 5 * 4000);
  // 20000 bytes are exactly 4000 words of five bytes, and the final space is expected back too.
  EXPECT_EQ(html_text_content("<p>" + words + "</p>"), words);
}

}  // namespace
}  // namespace reelnest::advertisement
