#pragma once

#include <string>

namespace reelnest::base {

// The four credit texts of the about window.
struct Credits {
  std::string developer_name;
  std::string developer_handle;
  std::string developer_email;
  std::string developer_web;
};

// The values a maker or user configures. Each starts at the build's default, a text member of
// user_settings.json overrides it, and a non-empty environment variable overrides both.
struct Settings {
  std::string tmdb_api_key;       // tmdb_api_key      REELNEST_TMDB_API_KEY
  std::string tmdb_api_base;      // tmdb_api_base     REELNEST_TMDB_API_BASE
  std::string tmdb_image_base;    // tmdb_image_base   REELNEST_TMDB_IMAGE_BASE
  std::string translate_url;      // translate_url     REELNEST_TRANSLATE_URL
  std::string update_url;         // update_url        REELNEST_UPDATE_URL
  std::string site_url;           // site_url          REELNEST_SITE_URL
  std::string watermark_text;     // watermark_text    REELNEST_WATERMARK
  std::string proxy;              // proxy             REELNEST_PROXY (empty: no proxy)
  std::string telegram_chat_id;   // telegram_chat_id   REELNEST_TELEGRAM_CHAT_ID
  std::string telegram_api_base;  // telegram_api_base  REELNEST_TELEGRAM_API_BASE
  // The bot token is a secret: only the environment (REELNEST_TELEGRAM_BOT_TOKEN) sets it here;
  // the one the user saves lives in the encrypted store (core/telegram/bot_token_store.h).
  std::string telegram_bot_token;
  std::string default_whatsapp_group_link;
  Credits credits;
  // tmdb_requests_per_second (a number from 1 to 50): how many TMDB requests the program starts
  // per second.
  double tmdb_requests_per_second = 35.0;
  // prefetch_titles (a whole number from 0 to 16): how many titles after the one being written a
  // batch prepares ahead (images fetched, posters and icons drawn in memory); 0: each at its turn.
  int prefetch_titles = 4;
};

}  // namespace reelnest::base
