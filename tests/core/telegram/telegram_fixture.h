#pragma once

#include <filesystem>
#include <string>

#include "core/telegram/bot_api_client.h"
#include "support/fake_bot_api.h"
#include "support/test_app.h"

namespace reelnest::telegram::test_support {

// A test application data directory, the fake Bot API and a title folder with images.
struct TelegramFixture {
  TelegramFixture();

  BotConnection connection() const;
  // A JPEG of w x h in the title folder.
  std::filesystem::path write_image(const std::string& name, int w, int h) const;
  // The log file's whole text.
  std::string log_text() const;

  test::TestApp app;
  test::FakeBotApi api;
  std::filesystem::path folder;
};

}  // namespace reelnest::telegram::test_support
