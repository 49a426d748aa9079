#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/telegram/bot_api_client.h"
#include "core/telegram/posting_queue.h"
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

// The reports of a posting queue, collected from its thread.
struct Reports {
  std::mutex mutex;
  std::vector<PostReport> list;

  std::function<void(const PostReport&)> collector() {
    return [this](const PostReport& report) {
      const std::lock_guard lock(mutex);
      list.push_back(report);
    };
  }
};

}  // namespace reelnest::telegram::test_support
