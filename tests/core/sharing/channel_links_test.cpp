/*
 * Checks how the channel links and their switches are read from stored settings, and how a change
 * reaches both the ChannelLinks value in memory and the settings file. Reading fills gaps with
 * defaults, among them a group link given by the caller. Each setter updates one member and one
 * key, leaving unrelated keys in place. A file that cannot be parsed is replaced, and one that
 * cannot be written must not stop the change in memory.
 */
#include "core/sharing/channel_links.h"

#include <gtest/gtest.h>

#include "core/store/user_settings.h"
#include "support/test_app.h"

namespace reelnest::sharing {
namespace {

using store::Json;

constexpr std::string_view DEFAULT_GROUP = "the default group link";

TEST(ChannelLinks, TruthValueOfAStoredSwitch) {
  // False, null, zero and empty text, arrays or objects count as off. Anything else is on,
  // including the texts "false" and "0", because only emptiness matters for text.
  const std::pair<const char*, bool> cases[] = {
      {"false", false}, {"null", false},     {"0", false},    {"0.0", false}, {"\"\"", false},
      {"[]", false},    {"{}", false},       {"true", true},  {"1", true},    {"-1", true},
      {"0.5", true},    {"\"false\"", true}, {"\"0\"", true}, {"[0]", true},  {"{\"a\": 0}", true},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(setting_truth_value(Json::parse(text)), expected) << text;
  }
}

TEST(ChannelLinks, DefaultsWithoutASettingsFile) {
  test::TestApp app;
  const ChannelLinks links =
      read_channel_links(store::load_user_settings(app.context()), DEFAULT_GROUP);
  EXPECT_EQ(links.telegram_channel_link, std::string(TELEGRAM_LINK_HOST) + "/YourChannelHere");
  EXPECT_EQ(links.whatsapp_group_link, DEFAULT_GROUP);
  EXPECT_TRUE(links.show_telegram_link);
  EXPECT_TRUE(links.show_whatsapp_link);
}

TEST(ChannelLinks, StoredValuesAreUsedAsTheyStand) {
  // The telegram text keeps its spaces and is not checked for being a link. The number 7 is not
  // text, so the default group link takes its place, while the text "false" switches its link on.
  const ChannelLinks links = read_channel_links(
      Json::parse(R"({"telegram_channel_link": "  not a link ", "whatsapp_group_link": 7,
                      "show_telegram_link": "false", "show_whatsapp_link": 0})"),
      DEFAULT_GROUP);
  EXPECT_EQ(links.telegram_channel_link, "  not a link ");
  EXPECT_EQ(links.whatsapp_group_link, DEFAULT_GROUP) << "a link that is not text is absent";
  EXPECT_TRUE(links.show_telegram_link);
  EXPECT_FALSE(links.show_whatsapp_link);
}

TEST(ChannelLinks, EachChangeIsStoredAndOtherMembersSurvive) {
  test::TestApp app;
  store::save_user_settings(app.context(),
                            Json::parse(R"({"extra": {"kept": true}, "proxy": ""})"));
  ChannelLinks links = read_channel_links(store::load_user_settings(app.context()), DEFAULT_GROUP);

  set_show_telegram_link(app.context(), links, false);
  // An empty link is a value of its own: it is stored as "" and does not bring the default back.
  set_telegram_channel_link(app.context(), links, "");
  set_whatsapp_group_link(app.context(), links, "گروه ما");
  set_show_whatsapp_link(app.context(), links, true);

  EXPECT_FALSE(links.show_telegram_link);
  EXPECT_EQ(links.telegram_channel_link, "");
  const Json stored = store::load_user_settings(app.context());
  EXPECT_EQ(stored, Json::parse(R"({"extra": {"kept": true}, "proxy": "",
                                    "show_telegram_link": false, "telegram_channel_link": "",
                                    "whatsapp_group_link": "گروه ما",
                                    "show_whatsapp_link": true})"));
  // What a restart reads back.
  const ChannelLinks restarted = read_channel_links(stored, DEFAULT_GROUP);
  EXPECT_FALSE(restarted.show_telegram_link);
  EXPECT_EQ(restarted.whatsapp_group_link, "گروه ما");
}

TEST(ChannelLinks, ACorruptSettingsFileIsReplacedByTheChangedKeyAlone) {
  test::TestApp app;
  test::write_text(app.context().paths.user_settings_file, "{broken");
  change_one_setting(app.context(), SHOW_WHATSAPP_LINK_KEY, false);
  // The exact text also fixes the two-space indentation and the absence of a final newline.
  EXPECT_EQ(test::read_text(app.context().paths.user_settings_file),
            "{\n  \"show_whatsapp_link\": false\n}");
}

// Read whole, such a file was once written back as gigabytes of indentation.
TEST(ChannelLinks, ASettingsFileNestedTooDeeplyIsReplacedLikeACorruptOne) {
  test::TestApp app;
  // The brackets balance, so depth alone makes the file unacceptable. Indented by two spaces a
  // level, 40,000 levels down and back up would take about 3.2 GB.
  test::write_text(app.context().paths.user_settings_file,
                   "{\"a\": " + std::string(40'000, '[') + std::string(40'000, ']') + "}");
  change_one_setting(app.context(), SHOW_WHATSAPP_LINK_KEY, false);
  EXPECT_EQ(test::read_text(app.context().paths.user_settings_file),
            "{\n  \"show_whatsapp_link\": false\n}");
}

TEST(ChannelLinks, AnUnwritableSettingsFileStillChangesTheValueInMemory) {
  test::TestApp app;
  // A folder in the file's place makes writing fail even for root, whom file permissions would not
  // stop.
  std::filesystem::create_directory(app.context().paths.user_settings_file);
  ChannelLinks links = read_channel_links(Json::object(), DEFAULT_GROUP);
  // An exception from the failed write would fail the test, so the setter has to absorb it.
  set_show_telegram_link(app.context(), links, false);
  EXPECT_FALSE(links.show_telegram_link);
}

}  // namespace
}  // namespace reelnest::sharing
