/*
 * Prepares what the Telegram tests post and where they send it: a title folder with spaces and
 * Persian letters in its name, a connection to the fake Bot API, and JPEG files drawn on demand.
 */
#include "telegram_fixture.h"

#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"

namespace reelnest::telegram::test_support {

// The folder can be built from app.root() because app is declared, and so constructed, before it.
TelegramFixture::TelegramFixture() : folder(app.root() / "films" / "The Matrix - ماتریکس") {
  std::filesystem::create_directories(folder);
}

BotConnection TelegramFixture::connection() const {
  return {api.base_url(),
          test::FakeBotApi::TOKEN,
          {},
          std::chrono::milliseconds(2000),
          std::chrono::milliseconds(5000)};
}

std::filesystem::path TelegramFixture::write_image(const std::string& name, int w, int h) const {
  imaging::Raster image(w, h, 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* pixel = image.at(x, y);
      // The casts keep the low eight bits, so values wrap: x = 40, y = 0 gives 280, stored as 24.
      pixel[0] = static_cast<std::uint8_t>(x * 7 + y);
      pixel[1] = static_cast<std::uint8_t>(y * 5);
      pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  }
  const std::filesystem::path path = folder / name;
  test::write_text(path, imaging::encode_jpeg(image, 95));
  return path;
}

std::string TelegramFixture::log_text() const {
  std::string text;
  for (const std::string& line : app.log_lines()) {
    text += line + "\n";
  }
  return text;
}

}  // namespace reelnest::telegram::test_support
