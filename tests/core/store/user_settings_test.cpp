/*
 * Loads and saves the user's settings through a real file in a test folder. Loading always has an
 * object to give in these tests: the stored one, or an empty one when the file is missing or
 * unusable, and an unusable file is first moved aside with its content kept. Saving takes objects
 * only, creates the folder when it is gone, and keeps a failure from its caller.
 */
#include "core/store/user_settings.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::store {
namespace {

TEST(UserSettings, MalformedFilesReadAsAnEmptyObjectAndAreSetAside) {
  // The last four are sound JSON but no objects, and are treated like broken text.
  const char* contents[] = {"", "{\"a\": 1", "not json", "[1, 2]", "\"text\"", "42", "null"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    test::TestApp app;
    const auto& file = app.context().paths.user_settings_file;
    test::write_text(file, content);
    EXPECT_EQ(store::load_user_settings(app.context()), store::Json::object());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written over it later";
    EXPECT_EQ(test::read_text(file.parent_path() / "user_settings.json.unreadable-20260314-150926"),
              content);
    ASSERT_EQ(app.log_messages().size(), 1u);
    // find gives the position, so this checks the text and its place at once: the level must
    // follow the line's first 23 characters.
    EXPECT_EQ(app.log_lines()[0].find(" - WARNING - فایل user_settings.json خوانا نبود و با نام "
                                      "user_settings.json.unreadable-20260314-150926 کنار گذاشته "
                                      "شد."),
              23u);
    EXPECT_EQ(app.take_notices().size(), 1u);
  }
  test::TestApp app;
  // A file that is missing is no error: the answer is the same empty object.
  EXPECT_EQ(store::load_user_settings(app.context()), store::Json::object());
}

TEST(UserSettings, WritesIndentedUtf8AndReadsItBack) {
  test::TestApp app;
  const auto data = store::Json::parse(R"({"telegram_channel_link": "کانال من",
                                           "show_whatsapp_link": false, "extra": [1, {"x": null}]})");
  store::save_user_settings(app.context(), data);
  // The members are expected in the order they were given, the Persian text as UTF-8 and not as
  // escapes, and no line break at the end.
  EXPECT_EQ(test::read_text(app.context().paths.user_settings_file),
            "{\n"
            "  \"telegram_channel_link\": \"کانال من\",\n"
            "  \"show_whatsapp_link\": false,\n"
            "  \"extra\": [\n"
            "    1,\n"
            "    {\n"
            "      \"x\": null\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(store::load_user_settings(app.context()), data);
}

TEST(UserSettings, SaveIgnoresNonObjectsAndRecreatesTheDirectory) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows removes no folder the program holds files open in (the log, the lock)";
#endif
  test::TestApp app;
  store::save_user_settings(app.context(), store::Json::array());
  // A list is dropped before anything is written; saved, it would be set aside as unreadable on
  // the next load.
  EXPECT_FALSE(std::filesystem::exists(app.context().paths.user_settings_file));

  std::filesystem::remove_all(app.app_data_dir());
  store::save_user_settings(app.context(), store::Json{{"k", "v"}});
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // braces.
  EXPECT_EQ(store::load_user_settings(app.context()), (store::Json{{"k", "v"}}));
}

TEST(UserSettings, AFailedSaveIsNotPassedOn) {
  test::TestApp app;
  // A folder in the file's place makes the save fail; the last check shows that it was not removed
  // to make room.
  std::filesystem::create_directory(app.context().paths.user_settings_file);
  EXPECT_NO_THROW(store::save_user_settings(app.context(), store::Json{{"k", "v"}}));
  EXPECT_TRUE(std::filesystem::is_directory(app.context().paths.user_settings_file));
}

}  // namespace
}  // namespace reelnest::store
