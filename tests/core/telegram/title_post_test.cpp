/*
 * Checks post_title() from the request that reaches Telegram to the result or failure the caller
 * gets. TelegramFixture supplies a fake Bot API that records requests and gives out queued
 * answers, an app context with a readable log, and a folder for generated images. A typical test
 * queues an answer if it needs one, posts a TitlePost through a BotApiClient, then compares the
 * recorded requests with the returned PostedMessages or the caught PostFailure. Answers must be
 * queued before the post they are meant for. The last test covers title_post_of(), which builds a
 * TitlePost from a stored record.
 */
#include "core/telegram/title_post.h"

#include <gtest/gtest.h>

#include "core/imaging/image_codec.h"
#include "core/sharing/social_post.h"
#include "core/store/json_text.h"
#include "core/telegram/bold_markup.h"
#include "core/telegram/bot_api_numbers.h"
#include "core/telegram/post_text_split.h"
#include "core/telegram/utf16_text.h"
#include "support/bot_api_text_rules.h"
#include "telegram_fixture.h"

namespace reelnest::telegram {
namespace {

using test_support::TelegramFixture;

constexpr const char* CHANNEL = "@filmchannel";

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// A post text of `lines` lines in Persian with emoji, like the program's own.
std::string long_post_text(int lines) {
  // The title in asterisks stands in the first line, so the bold span falls in the first part
  // however the text is split. Each added line is about 95 UTF-16 units, which lets a test choose
  // the length: 20 lines pass the caption limit, and 46 also pass the limit of one message.
  std::string text = "فیلم *ماتریکس*\n🇬🇧 The Matrix";
  for (int i = 0; i < lines; ++i) {
    text += "\n📄 خلاصه داستان: " + repeated("نئو در دنیای ماشینها 🎬 ", 3) + "پایان";
  }
  return text + "\n#LumoraMovie";
}

// Makes a new client for each call from the fixture's own connection. Tests that need another
// token, address, proxy or channel build the client themselves and call post_title() directly.
PostedMessages post(TelegramFixture& f, const TitlePost& title, const PostHooks& hooks = {}) {
  BotApiClient client(f.connection());
  return post_title(f.app.context(), client, CHANNEL, title, hooks);
}

TEST(PostTitle, AlbumCarriesThePosterThenTheInfoPosterWithTheCaptionOnTheFirst) {
  TelegramFixture f;
  TitlePost title{"tt0133093", "sub", "فیلم *ماتریکس* 🎬", f.write_image("The Matrix_1.jpg", 40, 60),
                  f.write_image("composite_The Matrix_1.jpg", 80, 60)};
  const PostedMessages sent = post(f, title);

  const auto requests = f.api.requests();
  // Asserted, not just expected, because the next lines index into the list.
  ASSERT_EQ(f.api.methods(), std::vector<std::string>{"sendMediaGroup"});
  const test::BotApiRequest& album = requests[0];
  EXPECT_EQ(album.fields.at("chat_id"), CHANNEL);
  EXPECT_NE(album.content_type.find("multipart/form-data"), std::string::npos);
  const store::Json media = store::Json::parse(album.fields.at("media"));
  ASSERT_EQ(media.size(), 2u);
  EXPECT_EQ(media[0]["media"], "attach://poster");
  EXPECT_EQ(media[0]["caption"], "فیلم ماتریکس 🎬");
  // The offsets count UTF-16 units of the text without its asterisks: "فیلم " takes 5 units, so
  // the title starts at 5, and its 7 letters give the length.
  EXPECT_EQ(media[0]["caption_entities"],
            store::Json::parse(R"([{"type": "bold", "offset": 5, "length": 7}])"));
  EXPECT_EQ(media[1]["media"], "attach://info_poster");
  EXPECT_FALSE(media[1].contains("caption"));
  // The image goes out byte for byte as it is on disk; it is encoded anew when Telegram calls it
  // too large, as a later test shows.
  EXPECT_EQ(album.files.at("poster").bytes, test::read_text(*title.poster));
  EXPECT_EQ(album.files.at("info_poster").bytes, test::read_text(*title.info_poster));
  EXPECT_EQ(album.files.at("poster").content_type, "image/jpeg");

  // An album gives one message id for each image, and the link is made from the first id and the
  // channel name without its "@".
  EXPECT_EQ(sent.message_ids, (std::vector<long long>{100, 101}));
  EXPECT_EQ(sent.link, "https://t.me/filmchannel/100");
}

TEST(PostTitle, OneImageGoesAsAPhotoAndNoImageAsAMessage) {
  TelegramFixture f;
  // These images belong to f, while each case posts through its own g, so g's request list starts
  // empty and must end with exactly one entry.
  const auto poster = f.write_image("poster.jpg", 30, 45);
  const auto info = f.write_image("composite.jpg", 60, 45);
  const struct {
    std::optional<std::filesystem::path> poster, info_poster;
    const char* method;
    const char* text_field;
    const char* file;
  } cases[] = {
      {poster, std::nullopt, "sendPhoto", "caption", "photo"},
      {std::nullopt, info, "sendPhoto", "caption", "photo"},
      {std::nullopt, std::nullopt, "sendMessage", "text", nullptr},
      // A file named but gone counts as missing.
      {f.folder / "deleted.jpg", std::nullopt, "sendMessage", "text", nullptr},
  };
  for (const auto& c : cases) {
    TelegramFixture g;
    TitlePost title{"tt1", "dub", "متن پست", c.poster, c.info_poster};
    post(g, title);
    const auto requests = g.api.requests();
    ASSERT_EQ(requests.size(), 1u) << c.method;
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].fields.at(c.text_field), "متن پست");
    // A null file name in the table stands for a request that uploads nothing.
    EXPECT_EQ(requests[0].files.size(), c.file ? 1u : 0u);
    if (c.file) {
      EXPECT_EQ(requests[0].files.at(c.file).bytes,
                test::read_text(c.poster ? *c.poster : *c.info_poster));
    }
  }
}

// The expected parts come from split_post_text() itself, so this test checks how the parts are
// sent rather than where the cut falls. The two asserts make sure that the text really needs a
// reply and that none of it is dropped.
TEST(PostTitle, ATextPastTheCaptionLimitContinuesInAReplyToTheAlbum) {
  TelegramFixture f;
  const std::string text = long_post_text(46);  // about 4400 units
  TitlePost title{"tt0133093", "sub", text, f.write_image("p.jpg", 20, 30),
                  f.write_image("c.jpg", 30, 20)};
  const PostedMessages sent = post(f, title);
  const SplitPost expected = split_post_text(text);
  ASSERT_FALSE(expected.reply.empty());
  ASSERT_FALSE(expected.cut);

  const auto requests = f.api.requests();
  ASSERT_EQ(f.api.methods(), (std::vector<std::string>{"sendMediaGroup", "sendMessage"}));
  EXPECT_EQ(store::Json::parse(requests[0].fields.at("media"))[0]["caption"],
            formatted_text_of(expected.first).text);
  // The reply can be compared with the raw text because the bold markers are all in the first
  // line; the caption above has to go through formatted_text_of() first.
  EXPECT_EQ(requests[1].fields.at("text"), expected.reply);
  // The reply hangs on message 100, the first of the album, which is the one that carries the
  // caption.
  EXPECT_EQ(store::Json::parse(requests[1].fields.at("reply_parameters")),
            store::Json::parse(R"({"message_id": 100})"));
  // The split falls at a line break, which belongs to neither part, so joining them with "\n" must
  // give the whole text back.
  EXPECT_EQ(expected.first + "\n" + expected.reply, text);
  EXPECT_EQ(sent.message_ids, (std::vector<long long>{100, 101, 102}));

  // Without images the first part is a message of up to 4096 units.
  TelegramFixture g;
  // With about 4400 units the text is past 4096 as well, so even without a caption a second
  // message is needed.
  post(g, TitlePost{"tt0133093", "sub", text, std::nullopt, std::nullopt});
  EXPECT_EQ(g.api.methods(), (std::vector<std::string>{"sendMessage", "sendMessage"}));
}

// TMDB's summaries may be any length: a 100 KB one once made an album and 25 replies.
TEST(PostTitle, AHugeSummaryIsShortenedSoThatThePostIsTheAlbumAndOneReply) {
  const std::string summary = repeated("نئو در دنیای ماشینها بیدار میشود. ", 3000);  // 100 KB
  const sharing::ChannelLinks links{"https://t.me/filmchannel", "", true, false};
  const std::string text = sharing::format_movie_info_for_social(
      {{"عنوان", "ماتریکس"}, {"ژانر", "Action"}}, summary, nullptr, "movie", "",
      store::Json{{"mode", "sub"}}, links);
  ASSERT_GT(text.size(), 100'000u);
  TelegramFixture f;
  post(f, TitlePost{"tt0133093", "sub", text, f.write_image("p.jpg", 20, 30),
                    f.write_image("c.jpg", 30, 20)});

  const auto requests = f.api.requests();
  ASSERT_EQ(f.api.methods(), (std::vector<std::string>{"sendMediaGroup", "sendMessage"}));
  const std::string caption = store::Json::parse(requests[0].fields.at("media"))[0]["caption"];
  const std::string reply = requests[1].fields.at("text");
  EXPECT_LE(base::utf16_length(caption), CAPTION_LIMIT);
  EXPECT_LE(base::utf16_length(reply), MESSAGE_LIMIT);
  // The summary ends with "…" after a whole word; what follows it is all there.
  const std::string tail = text.substr(text.find("\n\n━━━━"));
  // Asserted because the next line subtracts the tail's size from the reply's: with a shorter
  // reply the unsigned difference would wrap around.
  ASSERT_TRUE(reply.ends_with(tail)) << reply.substr(0, 200);
  const std::string kept = reply.substr(0, reply.size() - tail.size());
  EXPECT_TRUE(kept.ends_with("…"));
  // Puts back the line break lost at the split, since the summary may begin in the caption and go
  // on in the reply.
  const std::string post_text = caption + "\n" + kept;
  const std::size_t summary_at = post_text.find(sharing::SUMMARY_LABEL);
  ASSERT_NE(summary_at, std::string::npos);
  const std::string shown = post_text.substr(summary_at + sharing::SUMMARY_LABEL.size());
  const std::string words = shown.substr(0, shown.size() - std::string("…").size());
  // rfind() with position 0 can match just at the start, so this tests that the shown words are an
  // unchanged beginning of the summary.
  EXPECT_EQ(summary.rfind(words, 0), 0u);
  // The first character left out is a space, which shows that the cut fell between two words and
  // not inside one.
  EXPECT_EQ(summary[words.size()], ' ');
  // Shortened no more than it needs: nearly all of the reply's room holds the summary.
  EXPECT_GT(base::utf16_length(reply), MESSAGE_LIMIT - 40);

  // A text of the user's own without a summary loses its end instead.
  TelegramFixture g;
  // Each piece is 9 units, so this is 108,000 units for two messages of at most 4096. The expected
  // ending also shows that the space before "…" is dropped.
  post(g, TitlePost{"tt0133093", "sub", repeated("متن بلند ", 12'000), std::nullopt, std::nullopt});
  ASSERT_EQ(g.api.methods(), (std::vector<std::string>{"sendMessage", "sendMessage"}));
  EXPECT_TRUE(g.api.requests()[1].fields.at("text").ends_with("بلند…"));
}

TEST(PostTitle, RefusalsAreShownInPersianWithTelegramsOwnText) {
  using enum PostFailureCause;
  // The status code alone does not decide the outcome: four rows share code 400, yet their
  // descriptions lead to three different Persian texts and two causes.
  const struct {
    int code;
    const char* description;
    const char* persian;
    PostFailureCause cause;  // channel_refused: no later post can go either
  } cases[] = {
      {401, "Unauthorized", "توکن ربات نادرست است", channel_refused},
      {400, "Bad Request: chat not found", "کانال پیدا نشد", channel_refused},
      {400, "Bad Request: not enough rights to send photos to the chat", "مدیر نیست",
       channel_refused},
      {403, "Forbidden: bot is not a member of the channel chat", "مدیر نیست", channel_refused},
      {400, "Bad Request: PHOTO_INVALID_DIMENSIONS", "تلگرام درخواست را نپذیرفت", failed},
      {500, "Internal Server Error", "تلگرام درخواست را نپذیرفت", failed},
  };
  for (const auto& c : cases) {
    TelegramFixture f;
    // The queued refusal is tied to sendPhoto, the method used for a post with one image, so the
    // poster below is needed for it to be met.
    f.api.queue_refusal("sendPhoto", c.code, c.description);
    try {
      post(f, TitlePost{"tt1", "sub", "متن", f.write_image("p.jpg", 20, 30), std::nullopt});
      ADD_FAILURE() << c.description << ": no failure";
    } catch (const PostFailure& failure) {
      const std::string text = failure.what();
      EXPECT_NE(text.find(c.persian), std::string::npos) << text;
      EXPECT_NE(text.find(std::string("(پاسخ تلگرام: ") + c.description + ")"), std::string::npos)
          << text;
      // The first request failed, so there is nothing in the channel to report.
      EXPECT_TRUE(failure.sent().message_ids.empty());
      EXPECT_EQ(failure.cause(), c.cause) << c.description;
    }
    // One request in every row: a refusal of this kind is not tried again, whatever its cause.
    EXPECT_EQ(f.api.requests().size(), 1u) << c.description;
  }
}

TEST(PostTitle, AWrongTokenIsRefusedAndABadlyFormedOneIsNeverSent) {
  TelegramFixture f;
  BotConnection wrong = f.connection();
  // This token has the right form, digits, a colon and a key, so the client accepts it and the
  // refusal has to come from the server.
  wrong.token = "987654321:AAnotTheRightOne";
  BotApiClient client(wrong);
  EXPECT_THROW(post_title(f.app.context(), client, CHANNEL, TitlePost{"tt1", "", "x", {}, {}}),
               PostFailure);
  // These are turned down in the BotApiClient constructor, before there is a request. The second
  // one holds slashes and a question mark that would change the path and query of the address the
  // token is put into.
  for (const char* token : {"", "123:abc/../sendMessage?x=", "abc:def", "123456:", "12 34:ab"}) {
    BotConnection bad = f.connection();
    bad.token = token;
    EXPECT_THROW(BotApiClient{bad}, BotApiError) << token;
  }
  // The one request is that of the well-formed wrong token; the five bad ones added none.
  EXPECT_EQ(f.api.requests().size(), 1u);
}

TEST(PostTitle, ATokenIsUsedWithoutTheWhiteSpacePastedAroundIt) {
  TelegramFixture f;
  BotConnection pasted = f.connection();
  // Spaces in front and a line end behind are what copying a token tends to bring along. The
  // server must see the bare token, as white space would otherwise count as bad form.
  pasted.token = std::string("  ") + test::FakeBotApi::TOKEN + " \r\n";
  BotApiClient client(pasted);
  post_title(f.app.context(), client, CHANNEL, TitlePost{"tt1", "", "x", {}, {}});
  ASSERT_EQ(f.api.requests().size(), 1u);
  EXPECT_EQ(f.api.requests()[0].token, test::FakeBotApi::TOKEN);
}

TEST(PostTitle, NoChannelIsAFailureWithItsLogLine) {
  TelegramFixture f;
  BotApiClient client(f.connection());
  try {
    post_title(f.app.context(), client, "", TitlePost{"tt1", "", "x", {}, {}});
    ADD_FAILURE() << "no failure";
  } catch (const PostFailure& failure) {
    // An empty channel has the same cause as a channel Telegram refuses, since later posts could
    // not go either.
    EXPECT_EQ(failure.cause(), PostFailureCause::channel_refused);
  }
  // The log line names the title's id before the reason, so a failure can be traced to its title.
  EXPECT_NE(f.log_text().find(" - ERROR - ارسال به کانال تلگرام ناموفق: tt1: کانال تلگرام تنظیم "
                              "نشده است"),
            std::string::npos)
      << f.log_text();
  EXPECT_TRUE(f.api.requests().empty());
}

// The channel shows the title bold, as the share window's text marks it, whatever it holds.
TEST(PostTitle, BoldSpansGoAsEntitiesInAnAlbumAPhotoAndAMessage) {
  // The second title holds "&" and "<b>" as plain characters. With entities they need no escaping
  // and must arrive unchanged; shown_text() adds the tags around the bold span for comparison, so
  // the inner "<b>" in the result is the title's own.
  const struct {
    const char* text;
    const char* shown;
  } texts[] = {
      {"فیلم *تلقین* (۲۰۱۰)\n🎭 ژانر: علمی تخیلی", "فیلم <b>تلقین</b> (۲۰۱۰)\n🎭 ژانر: علمی تخیلی"},
      {"سریال *Tom & Jerry <b>*\n#TomAndJerry", "سریال <b>Tom & Jerry <b></b>\n#TomAndJerry"},
  };
  for (const auto& t : texts) {
    // The number of images selects the method: 0 gives sendMessage, 1 sendPhoto and 2
    // sendMediaGroup, each of which keeps text and entities in other fields.
    for (int images = 0; images <= 2; ++images) {
      TelegramFixture f;
      TitlePost title{"tt1", "sub", t.text, std::nullopt, std::nullopt};
      if (images >= 1) {
        title.poster = f.write_image("p.jpg", 20, 30);
      }
      if (images == 2) {
        title.info_poster = f.write_image("c.jpg", 30, 20);
      }
      post(f, title);
      const test::BotApiRequest request = f.api.requests().at(0);
      std::string shown;
      if (images == 0) {
        shown = test::shown_text(request.fields.at("text"),
                                 store::Json::parse(request.fields.at("entities")));
      } else if (images == 1) {
        shown = test::shown_text(request.fields.at("caption"),
                                 store::Json::parse(request.fields.at("caption_entities")));
      } else {
        const store::Json first = store::Json::parse(request.fields.at("media"))[0];
        shown = test::shown_text(first["caption"], first["caption_entities"]);
      }
      EXPECT_EQ(shown, t.shown) << images << " images";
    }
  }
}

TEST(PostTitle, APhotoTooLargeIsSentAgainSmaller) {
  TelegramFixture f;
  const auto poster = f.write_image("big.jpg", 2600, 1900);
  // The body is HTML and not the API's usual JSON, so the size problem has to be recognised
  // without a JSON description.
  f.api.queue_answer("sendPhoto", 413, "<html>413 Request Entity Too Large</html>");
  std::vector<std::string> status;
  const PostedMessages sent = post(f, TitlePost{"tt1", "sub", "متن", poster, std::nullopt},
                                   {{}, [&](const std::string& line) { status.push_back(line); }});
  const auto requests = f.api.requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string& smaller = requests[1].files.at("photo").bytes;
  EXPECT_LT(smaller.size(), requests[0].files.at("photo").bytes.size());
  const imaging::Raster decoded = imaging::decode_image(smaller);
  // The longer side comes down to 1280 and the other follows in proportion: 1900 * 1280 / 2600 =
  // 935.4, which gives 935.
  EXPECT_EQ(decoded.width, 1280);
  EXPECT_EQ(decoded.height, 935);
  EXPECT_EQ(requests[1].fields.at("caption"), "متن");
  EXPECT_EQ(sent.message_ids.size(), 1u);
  // The user is told once that a smaller picture is being sent; the wait hook is left empty
  // because no wait is due.
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0].find("کوچکتر"), std::string::npos);
}

TEST(PostTitle, TooManyRequestsIsWaitedOutUpToAMinuteAndPostponedBeyond) {
  TelegramFixture f;
  f.api.queue_refusal("sendMessage", 429, "Too Many Requests: retry after 2", 2);
  std::vector<std::chrono::seconds> waits;
  std::vector<std::string> status;
  // The wait hook notes the time and returns true at once, so the post goes on and the test does
  // not sleep.
  PostHooks hooks{[&](std::chrono::seconds wait) {
                    waits.push_back(wait);
                    return true;
                  },
                  [&](const std::string& line) { status.push_back(line); }};
  const PostedMessages sent = post(f, TitlePost{"tt1", "sub", "متن", {}, {}}, hooks);
  EXPECT_EQ(waits, std::vector<std::chrono::seconds>{std::chrono::seconds(2)});
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0].find("۲ ثانیه"), std::string::npos) << status[0];
  // The refused request and its repeat after the wait.
  EXPECT_EQ(f.api.requests().size(), 2u);
  EXPECT_EQ(sent.message_ids.size(), 1u);

  TelegramFixture g;
  g.api.queue_refusal("sendMessage", 429, "Too Many Requests: retry after 120", 120);
  // The hooks hold waits by reference and are used again below, so the 2 seconds of the first half
  // must be cleared for the final check to mean anything.
  waits.clear();
  try {
    post(g, TitlePost{"tt1", "sub", "متن", {}, {}}, hooks);
    ADD_FAILURE() << "no failure";
  } catch (const PostFailure& failure) {
    // 120 seconds is over the minute that is waited out, so the post fails at once with the time
    // handed to the caller, who can try later. The wait hook is not called and no second request
    // is made.
    EXPECT_TRUE(failure.postponed());
    EXPECT_EQ(failure.retry_after(), std::chrono::seconds(120));
    EXPECT_NE(std::string(failure.what()).find("۱۲۰ ثانیه"), std::string::npos);
  }
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(g.api.requests().size(), 1u);
}

TEST(PostTitle, AWaitAskedForIsClampedBeforeItIsUsed) {
  // Odd values of retry_after and what becomes of them. The two huge ones are cut to
  // LONGEST_RETRY_AFTER, still over a minute, so the post is postponed; 18446744073709551615 would
  // turn into -1 in a signed 64-bit number. Zero and negative values become 1 second, and 2.5 is
  // rounded up to 3 so that the repeat does not come too early.
  const struct {
    const char* retry_after;
    std::vector<std::chrono::seconds> waits;
    bool postponed;
  } cases[] = {
      {"1e30", {}, true},
      {"18446744073709551615", {}, true},
      {"-5", {std::chrono::seconds(1)}, false},
      {"0", {std::chrono::seconds(1)}, false},
      {"2.5", {std::chrono::seconds(3)}, false},
  };
  for (const auto& c : cases) {
    TelegramFixture f;
    // The answer is put together as text so that the number reaches the parser exactly as written
    // in the table.
    f.api.queue_answer("sendMessage", 429,
                       std::string(R"({"ok": false, "error_code": 429, "description": "Too )"
                                   R"(Many Requests", "parameters": {"retry_after": )") +
                           c.retry_after + "}}");
    std::vector<std::chrono::seconds> waits;
    const PostHooks hooks{[&](std::chrono::seconds wait) {
                            waits.push_back(wait);
                            return true;
                          },
                          {}};
    bool postponed = false;
    try {
      post(f, TitlePost{"tt1", "sub", "متن", {}, {}}, hooks);
    } catch (const PostFailure& failure) {
      postponed = failure.postponed();
      // Reached just for the postponed rows; the others are waited out and then succeed.
      EXPECT_EQ(failure.retry_after(), LONGEST_RETRY_AFTER) << c.retry_after;
      EXPECT_NE(std::string(failure.what()).find("۳۶۰۰ ثانیه"), std::string::npos)
          << failure.what();
    }
    EXPECT_EQ(postponed, c.postponed) << c.retry_after;
    EXPECT_EQ(waits, c.waits) << c.retry_after;
    EXPECT_EQ(f.api.requests().size(), c.postponed ? 1u : 2u) << c.retry_after;
  }
}

TEST(PostTitle, AFailedReplyKeepsWhatReachedTheChannel) {
  TelegramFixture f;
  f.api.queue_refusal("sendMessage", 400, "Bad Request: message to be replied not found");
  try {
    // Twenty lines are about 1900 units, too long for a caption, so the photo goes first and the
    // refusal meets the reply.
    post(f, TitlePost{"tt1", "sub", long_post_text(20), f.write_image("p.jpg", 20, 30), {}});
    ADD_FAILURE() << "no failure";
  } catch (const PostFailure& failure) {
    // The failure carries the id and link of the photo already posted, so the caller can still
    // record what is in the channel.
    EXPECT_EQ(failure.sent().message_ids, std::vector<long long>{100});
    EXPECT_EQ(failure.sent().link, "https://t.me/filmchannel/100");
    EXPECT_NE(std::string(failure.what()).find("بخش ۲"), std::string::npos);
  }
}

TEST(PostTitle, GoesThroughTheProxySetting) {
  TelegramFixture f;
  BotConnection through_proxy = f.connection();
  // The name does not resolve: only the proxy can answer it.
  through_proxy.api_base = "http://api.telegram.invalid";
  // The fake API also plays the proxy. A proxy gets a plain HTTP request with the full address, so
  // the host name need not be resolved on this side.
  through_proxy.http.proxy = f.api.base_url();
  BotApiClient client(through_proxy);
  const PostedMessages sent =
      post_title(f.app.context(), client, CHANNEL, TitlePost{"tt1", "sub", "متن", {}, {}});
  EXPECT_EQ(sent.message_ids.size(), 1u);
  ASSERT_EQ(f.api.requests().size(), 1u);
  EXPECT_TRUE(f.api.requests()[0].via_proxy);
}

TEST(PostTitle, TheTokenIsInNoLogLineOrFailureText) {
  TelegramFixture f;
  BotConnection unreachable = f.connection();
  // Covers the failure in which no answer comes and the text names the address, which holds the
  // token. The refusal queued further down covers a failure reported by the server.
  unreachable.api_base = "http://127.0.0.1:1";  // nothing listens there
  std::vector<std::string> texts;
  try {
    BotApiClient client(unreachable);
    post_title(f.app.context(), client, CHANNEL, TitlePost{"tt1", "sub", "متن", {}, {}});
  } catch (const PostFailure& failure) {
    texts.emplace_back(failure.what());
  }
  f.api.queue_refusal("sendMessage", 401, "Unauthorized");
  try {
    post(f, TitlePost{"tt1", "sub", "متن", {}, {}});
  } catch (const PostFailure& failure) {
    texts.emplace_back(failure.what());
  }
  // Also shows that both posts failed, as neither try block reports a missing exception itself.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("اتصال به تلگرام ممکن نشد"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("/bot***/sendMessage"), std::string::npos) << texts[0];
  const std::string secret = "AAHfakeTokenForTests_only-1";
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
  }
  const std::string log = f.log_text();
  // Makes sure that failures were logged at all; without this, an empty log would pass the search
  // for the token.
  EXPECT_NE(log.find("ارسال به کانال تلگرام ناموفق"), std::string::npos) << log;
  EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST(TitlePostOf, TakesThePosterAndTheInfoPosterBesideIt) {
  TelegramFixture f;
  const auto poster = f.write_image("The Matrix_1.jpg", 20, 30);
  // The record names just the poster. The info poster is looked for in the same folder under the
  // poster's file name with "composite_" in front, and the files are checked at each call, so the
  // same record gives different results as files come and go.
  store::Json record = {{"mode", "dub"}, {"poster_path", poster.string()}};
  TitlePost post = title_post_of(record, "tt0133093", "متن");
  EXPECT_EQ(post.poster, poster);
  EXPECT_FALSE(post.info_poster);
  EXPECT_EQ(post.mode, "dub");
  const auto info = f.write_image("composite_The Matrix_1.jpg", 30, 20);
  EXPECT_EQ(title_post_of(record, "tt0133093", "متن").info_poster, info);
  // A poster removed by hand leaves the info poster to go alone.
  std::filesystem::remove(poster);
  post = title_post_of(record, "tt0133093", "متن");
  EXPECT_FALSE(post.poster);
  EXPECT_EQ(post.info_poster, info);
}

}  // namespace
}  // namespace reelnest::telegram
